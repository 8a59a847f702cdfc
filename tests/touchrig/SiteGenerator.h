#pragma once

// Random sites for properties that must hold wherever Pelmar runs: a rig as JSON and Pelmar's
// argument text, drawn from a seed and an index, so that site 1234 of seed 24 is always the same.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

class SiteGenerator {
 public:
  struct Site {
    nlohmann::ordered_json rig;
    std::string args;  // Pelmar's argument text
  };

  // The most displays and screens a site has.
  struct Limits {
    int32_t displays = 4;
    int32_t screens = 8;
  };

  explicit SiteGenerator(uint64_t seed) : seed_(seed), limits_(Limits{}) {}
  SiteGenerator(uint64_t seed, Limits limits) : seed_(seed), limits_(limits) {}

  // 1 to 4 displays side by side and stacked around the primary, 1 to 8 screens (or as `limits`
  // says) of every size and interface or none identified, a configuration file with none, some or
  // all of each set of keys (or none to read), a user who touches the prompts right, wrong or not
  // at all, and driver faults that last, which a load survives.
  Site Make(uint64_t index) const {
    std::seed_seq seeds{static_cast<uint32_t>(seed_), static_cast<uint32_t>(seed_ >> 32),
                        static_cast<uint32_t>(index), static_cast<uint32_t>(index >> 32)};
    std::mt19937_64 random(seeds);
    Site site;
    nlohmann::ordered_json& rig = site.rig;
    rig["_site"] = "seed " + std::to_string(seed_) + ", site " + std::to_string(index);
    const int32_t displays = Between(random, 1, limits_.displays);
    rig["displays"] = Displays(random, displays);
    const int32_t screens = Between(random, 1, limits_.screens);
    nlohmann::ordered_json& driver = rig["driver"];
    driver["screens"] = nlohmann::ordered_json::array();
    for (int32_t i = 0; i < screens; ++i) driver["screens"].push_back(Screen(random, displays));
    if (Chance(random, 4)) driver["faults"] = Faults(random, screens);
    rig["double_click"] = {{"width", Between(random, 1, 12)},
                           {"height", Between(random, 1, 12)},
                           {"time", Between(random, 200, 900)}};
    const std::string defaultConfig = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";
    const std::string otherConfig = "C:\\Site\\touch.txt";
    switch (Between(random, 0, 5)) {
      case 0:  // no file where Pelmar looks
        break;
      case 1:  // CONFIG= naming no file
        rig["files"][defaultConfig] = Config(random);
        site.args = "CONFIG=C:\\Nowhere\\none.txt";
        break;
      case 2:  // CONFIG= naming a folder
        rig["files"][otherConfig] = Config(random);
        site.args = "CONFIG=C:\\Site";
        break;
      case 3:
        rig["files"][otherConfig] = Config(random);
        site.args = "CONFIG=" + otherConfig;
        break;
      default:
        rig["files"][defaultConfig] = Config(random);
    }
    rig["user"] = User(random, displays, screens);
    return site;
  }

 private:
  static int32_t Between(std::mt19937_64& random, int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  }
  // True once in `n`.
  static bool Chance(std::mt19937_64& random, int32_t n) { return Between(random, 1, n) == 1; }
  template <typename T, size_t N>
  static const T& OneOf(std::mt19937_64& random, const std::array<T, N>& items) {
    return items[static_cast<size_t>(Between(random, 0, static_cast<int32_t>(N) - 1))];
  }

  // The primary at the origin; each further display beside, above or below one placed before
  // it, touching it along an edge, flush or shifted; listed in a random order.
  static nlohmann::ordered_json Displays(std::mt19937_64& random, int32_t count) {
    static constexpr std::array<std::array<int32_t, 2>, 5> kModes = {
        {{1024, 768}, {1280, 1024}, {1920, 1080}, {800, 600}, {1366, 768}}};
    struct Rect {
      int32_t left, top, right, bottom;
      bool Overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
      }
    };
    std::vector<Rect> placed;
    while (static_cast<int32_t>(placed.size()) < count) {
      const std::array<int32_t, 2>& mode = OneOf(random, kModes);
      if (placed.empty()) {
        placed.push_back({0, 0, mode[0], mode[1]});
        continue;
      }
      const Rect& next =
          placed[static_cast<size_t>(Between(random, 0, int32_t(placed.size()) - 1))];
      const int32_t shift = Chance(random, 2) ? 0 : Between(random, -300, 300);
      Rect r{};
      switch (Between(random, 0, 3)) {
        case 0:  // right
          r = {next.right, next.top + shift, next.right + mode[0], next.top + shift + mode[1]};
          break;
        case 1:  // left
          r = {next.left - mode[0], next.top + shift, next.left, next.top + shift + mode[1]};
          break;
        case 2:  // below
          r = {next.left + shift, next.bottom, next.left + shift + mode[0], next.bottom + mode[1]};
          break;
        default:  // above
          r = {next.left + shift, next.top - mode[1], next.left + shift + mode[0], next.top};
      }
      bool free = true;
      for (const Rect& other : placed) free = free && !r.Overlaps(other);
      if (free) placed.push_back(r);
    }
    std::vector<size_t> order(placed.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (size_t i : order) {
      const Rect& r = placed[i];
      list.push_back({{"device", "\\\\.\\DISPLAY" + std::to_string(i + 1)},
                      {"rect", {r.left, r.top, r.right, r.bottom}},
                      {"flags", i == 0 ? 1 : 0},
                      {"mode", {r.right - r.left, r.bottom - r.top}}});
    }
    return list;
  }

  static int32_t Word(std::mt19937_64& random) {
    return Chance(random, 3) ? Between(random, -70000, 70000) : Between(random, 0, 4000);
  }

  static nlohmann::ordered_json Screen(std::mt19937_64& random, int32_t displays) {
    nlohmann::ordered_json screen;
    // 1 USB, 2 serial, 0 neither.
    screen["diagnostics"] = Between(random, 0, 5) == 0 ? 0 : Between(random, 1, 2);
    // 12, 15 and 17 inches answer; 19 inches and a silent screen are not identified.
    static constexpr std::array<std::array<int32_t, 2>, 5> kAnswers = {
        {{0x27, 0x1E}, {0x30, 0x24}, {0x35, 0x2A}, {0x3A, 0x2F}, {0, 0}}};
    if (Chance(random, 6)) {
      screen["size_answer"] = nullptr;
    } else {
      const std::array<int32_t, 2>& answer = OneOf(random, kAnswers);
      screen["size_answer"] = {answer[0], answer[1]};
      // Within the load's three tries: a screen first heard at a later logon is new hardware.
      screen["answer_on_attempt"] = Between(random, 1, 3);
    }
    screen["mounted_on"] = Chance(random, 8)
                               ? nlohmann::ordered_json(nullptr)
                               : nlohmann::ordered_json(Between(random, 0, displays - 1));
    nlohmann::ordered_json& calibration = screen["calibration"];
    for (const char* field : {"HalvoDx", "HalvoDy", "OffsetX", "OffsetY", "XySwap", "XConsumption",
                              "YConsumption", "PositionX", "OriginY"}) {
      calibration[field] = Word(random);
    }
    screen["boundary"] = {{"MinX", Word(random)},
                          {"MaxX", Word(random)},
                          {"MinY", Word(random)},
                          {"MaxY", Word(random)},
                          {"Mode", Between(random, 0, 2)}};
    screen["beep"] = {{"Function", Between(random, 0, 1)},
                      {"Frequency", Between(random, 100, 4000)},
                      {"Duration", Between(random, 10, 500)}};
    screen["mouse_mode"] = Between(random, 0, 3);
    return screen;
  }

  // Faults that stay for good, so every load meets the same ones.
  static nlohmann::ordered_json Faults(std::mt19937_64& random, int32_t screens) {
    static constexpr std::array<const char*, 12> kCalls = {"HalvoGetTouchBoundary",
                                                           "HalvoSetTouchBoundary",
                                                           "HalvoGetBeep",
                                                           "HalvoSetBeep",
                                                           "HalvoGetCalibrationData",
                                                           "HalvoSetCalibrationData",
                                                           "HalvoGetMouseMode",
                                                           "HalvoSetMouseMode",
                                                           "HalvoGetDragDelay",
                                                           "HalvoSetRightClickOnHold",
                                                           "HalvoIF_SendTouchsetCommand",
                                                           "HalvoIF_GetDiagnosticsData"};
    nlohmann::ordered_json faults = nlohmann::ordered_json::array();
    for (int32_t n = Between(random, 1, 2); n > 0; --n) {
      nlohmann::ordered_json fault = {{"call", OneOf(random, kCalls)}, {"status", 8195}};
      if (!Chance(random, 3)) fault["screen"] = Between(random, 0, screens - 1);
      faults.push_back(fault);
    }
    return faults;
  }

  // Each key of each set given or left out: none, some or all of them.
  static std::string Config(std::mt19937_64& random) {
    const int32_t keep = Between(random, 0, 4);  // of 4: 0 none ... 4 all
    const auto given = [&random, keep] { return Between(random, 1, 4) <= keep; };
    std::string text = "; generated site\r\n";
    const std::array<std::string, 6> common = {
        "Beeper Function=" + std::to_string(Between(random, 0, 1)),
        "Frequency=" + std::to_string(Between(random, 100, 4000)),
        "Duration=" + std::to_string(Between(random, 10, 500)),
        "Double Click Area=" + std::to_string(Between(random, 1, 12)),
        "Double Click Speed=" + std::to_string(Between(random, 200, 900)),
        "Touch Mode=" + std::to_string(Between(random, 0, 3))};
    for (const std::string& line : common) {
      if (given()) text += line + "\r\n";
    }
    for (const char* size : {"12", "15", "17", "19"}) {
      for (const char* bus : {"SERIAL", "USB"}) {
        for (const char* field : {"_HALVODX", "_HALVODY", "_OFFSETX", "_OFFSETY", "_XYSWAP"}) {
          if (!given()) continue;
          char value[16];
          std::snprintf(value, sizeof value, "%X",
                        static_cast<unsigned>(Between(random, 0, 0x3000)));
          text += std::string(size) + bus + field + "=" + value + "\r\n";
        }
      }
    }
    return text;
  }

  // One entry per prompt there may be: the mounted screen's touch, another screen's, a press
  // on the desktop, or nothing.
  static nlohmann::ordered_json User(std::mt19937_64& random, int32_t displays, int32_t screens) {
    nlohmann::ordered_json user = nlohmann::ordered_json::array();
    for (int32_t n = displays > 1 ? screens * displays : 0; n > 0; --n) {
      nlohmann::ordered_json step = {{"on", "prompt"}, {"after_ms", Between(random, 100, 3000)}};
      switch (Between(random, 0, 5)) {
        case 0:
          step["touch"] = {{"screen", Between(random, 0, screens - 1)},
                           {"at", {Between(random, 0, 10) / 10.0, Between(random, 0, 10) / 10.0}}};
          break;
        case 1:
          step["click_at"] = {Between(random, -2000, 4000), Between(random, -2000, 3000)};
          break;
        case 2:
          step["wait"] = true;
          break;
        default:
          step["touch"] = "mounted";
      }
      user.push_back(step);
    }
    return user;
  }

  uint64_t seed_;
  Limits limits_;
};

}  // namespace testing_support
