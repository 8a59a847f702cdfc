// The load procedure as rig scenarios: Pelmar on a simulated computer with displays, screens
// mounted on them and a user who touches, presses keys or does nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "loader/resources/resource.h"
#include "sim/driver/DriverCall.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/ResultJson.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace touchrig {
namespace {

using nlohmann::json;

const std::string kMarker = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran";
const json kPrimary = {{"device", "\\\\.\\DISPLAY1"}, {"rect", {0, 0, 1024, 768}}, {"flags", 1}};
const json kLeft = {{"device", "\\\\.\\DISPLAY2"}, {"rect", {-1280, 0, 0, 1024}}};
const json kRight = {{"device", "\\\\.\\DISPLAY3"}, {"rect", {1024, 0, 2048, 768}}};

// An identified 15-inch USB screen, mounted on `display` (none: null).
json Screen(json mountedOn = nullptr) {
  return {{"diagnostics", 1}, {"size_answer", {48, 36}}, {"mounted_on", mountedOn}};
}
json UnsizedScreen() { return {{"diagnostics", 1}, {"size_answer", nullptr}}; }
json TouchMounted() { return {{"on", "prompt"}, {"touch", "mounted"}, {"after_ms", 1500}}; }
json TouchScreen(int screen) {
  return {{"on", "prompt"}, {"touch", {{"screen", screen}}}, {"after_ms", 1500}};
}
json TouchScreenOn(int screen, int display) {
  json touch = TouchScreen(screen);
  touch["display"] = display;
  return touch;
}

struct Outcome {
  json result;
  std::vector<sim::DriverCall> calls;  // what reached the driver, in order
  std::vector<json> events(const std::string& what) const {
    std::vector<json> found;
    for (const json& event : result["events"]) {
      if (event["what"] == what) found.push_back(event);
    }
    return found;
  }
  std::vector<int> PromptedDisplays() const {
    std::vector<int> displays;
    for (const json& event : events("prompt")) displays.push_back(event["display"]);
    return displays;
  }
  std::vector<int> Progress() const {
    std::vector<int> positions = {events("dialog").at(0)["progress"].get<int>()};
    for (const json& event : events("progress")) {
      if (event["template"] == IDD_PELMAR_DIALOG) positions.push_back(event["pos"]);
    }
    return positions;
  }
  // The screen's boundary in the driver after the run, as a rectangle grown back by 2 pixels.
  std::vector<int> AlignedTo(size_t screen) const {
    const json& b = result["screens"].at(screen)["boundary"];
    return {b["MinX"].get<int>() - 2, b["MinY"].get<int>() - 2, b["MaxX"].get<int>() + 2,
            b["MaxY"].get<int>() + 2};
  }
};

std::vector<int> Rect(const json& display) { return display["rect"].get<std::vector<int>>(); }

Outcome RunRig(const json& rigJson, const std::string& arguments = "") {
  const Rig rig = RigLoader::FromJson(rigJson);
  TemporaryFolder disk;
  ProgramRun run(rig, sim::ProgramSetup::Kind::kPelmar, arguments, disk.path());
  const RunOutcome outcome = run.Run();
  EXPECT_EQ(outcome.stalled, std::nullopt);
  return Outcome{ResultJson::Build(run.computer(), outcome), run.computer().touchDriver().Calls()};
}

TEST(LoadScenario, OneScreenOnOneDisplayLoadsAfterTwoSecondsAndEnds) {
  const Outcome o = RunRig({{"displays", {kPrimary}},
                            {"driver", {{"screens", {Screen(0)}}}},
                            {"files",
                             {{"C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT",
                               "Frequency=880\r\n15USB_HALVODX=FA0\r\n"}}}});
  EXPECT_EQ(o.result["exit_code"], 0);
  EXPECT_EQ(o.Progress(), (std::vector<int>{10, 20, 100}));
  EXPECT_EQ(o.result["virtual_ms"], 40 + 2000) << "the size query, then the two-second timer";
  EXPECT_TRUE(o.events("prompt").empty());
  const json& screen = o.result["screens"][0];
  EXPECT_EQ(screen["beep"]["Frequency"], 880);
  EXPECT_EQ(screen["calibration"]["HalvoDx"], 4000);
  EXPECT_EQ(screen["calibration"]["Active"], 1);
  EXPECT_EQ(o.AlignedTo(0), Rect(kPrimary));
  const std::vector<std::string> files = o.result["files"];
  EXPECT_NE(std::find(files.begin(), files.end(), kMarker), files.end());
}

TEST(LoadScenario, ProgressStepsByEightyOverTheScreenCount) {
  struct Case {
    size_t screens;
    int last;
  };
  for (const Case& c : {Case{2, 100}, Case{3, 98}, Case{81, 20}}) {
    SCOPED_TRACE(c.screens);
    const Outcome o =
        RunRig({{"driver", {{"screens", json(std::vector<json>(c.screens, Screen()))}}}});
    EXPECT_EQ(o.Progress().back(), c.last);
    EXPECT_TRUE(o.events("prompt").empty()) << "one display: no prompt";
    EXPECT_EQ(o.events("dialog").at(0)["caption"], "Norvik Optimized Configuration Loader");
    for (size_t i = 0; i < c.screens; ++i) EXPECT_EQ(o.AlignedTo(i), Rect(kPrimary));
  }
}

// Screen A (0) is mounted on display 1, B (1) on display 0; the user touches what is mounted.
TEST(LoadScenario, WorkedExampleAssignsEachScreenTheDisplayItIsTouchedOn) {
  const Outcome o = RunRig({{"displays", {kPrimary, kLeft}},
                            {"driver", {{"screens", {Screen(1), Screen(0)}}}},
                            {"user", {TouchMounted(), TouchMounted()}}});
  EXPECT_EQ(o.PromptedDisplays(), (std::vector<int>{0, 1}));
  EXPECT_EQ(o.AlignedTo(0), Rect(kLeft));
  EXPECT_EQ(o.AlignedTo(1), Rect(kPrimary));
  EXPECT_EQ(o.Progress(), (std::vector<int>{10, 20, 60, 100}));
  const std::vector<json> caption = o.events("dialog");
  ASSERT_EQ(caption.size(), 1u);
}

// Had the second prompt timed out, the second pass prompts display 0 again; with nobody there
// either, A goes to the primary.
TEST(LoadScenario, WorkedExampleWithTheSecondPromptUnanswered) {
  const Outcome o = RunRig({{"displays", {kPrimary, kLeft}},
                            {"driver", {{"screens", {Screen(1), Screen(0)}}}},
                            {"user", {TouchMounted()}}});
  EXPECT_EQ(o.PromptedDisplays(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(o.AlignedTo(0), Rect(kPrimary));
  EXPECT_EQ(o.AlignedTo(1), Rect(kPrimary));
}

TEST(LoadScenario, TwoDisplaysOneScreen) {
  struct Case {
    std::string name;
    json user;
    std::vector<int> prompted;
    json alignedTo;
    int64_t virtualMs;
  };
  const std::vector<Case> cases = {
      {"touched at the first prompt", {TouchScreen(0)}, {0}, kPrimary, 40 + 2000 + 1500},
      {"touched at the second prompt",
       {TouchScreenOn(0, 1)},
       {0, 1},
       kLeft,
       40 + 2000 + 10100 + 1500},
      {"nobody touches", json::array(), {0, 1}, kPrimary, 40 + 2000 + 2 * 10100},
      {"escape, then a touch outside every band",
       {{{"on", "prompt"}, {"key", "escape"}}, {{"on", "prompt"}, {"click_at", {-640, 500}}}},
       {0, 1},
       kPrimary,
       40 + 2000 + 500 + 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunRig({{"displays", {kPrimary, kLeft}},
                              {"driver", {{"screens", {Screen(1)}}}},
                              {"user", c.user}});
    EXPECT_EQ(o.PromptedDisplays(), c.prompted);
    EXPECT_EQ(o.AlignedTo(0), Rect(c.alignedTo));
    EXPECT_EQ(o.result["virtual_ms"], c.virtualMs);
    EXPECT_EQ(o.Progress(), (std::vector<int>{10, 20, 100}));
  }
}

TEST(LoadScenario, ScreensWhoseSizeWasNotIdentifiedGetNoPromptAndGoToThePrimary) {
  const Outcome o = RunRig({{"displays", {kLeft, kPrimary}},
                            {"driver", {{"screens", {UnsizedScreen(), UnsizedScreen()}}}}});
  EXPECT_TRUE(o.events("prompt").empty());
  EXPECT_EQ(o.AlignedTo(0), Rect(kPrimary));
  EXPECT_EQ(o.AlignedTo(1), Rect(kPrimary));
  EXPECT_EQ(o.Progress(), (std::vector<int>{10, 20, 60, 100}));
}

// An unsized screen has no turn of its own, but gets the display where it is touched.
TEST(LoadScenario, AnUnsizedScreenTouchedInAnothersTurnIsAssigned) {
  const Outcome o = RunRig({{"displays", {kPrimary, kLeft}},
                            {"driver", {{"screens", {Screen(0), UnsizedScreen()}}}},
                            {"user", {TouchScreen(1)}}});
  EXPECT_EQ(o.PromptedDisplays(), (std::vector<int>{0}));
  EXPECT_EQ(o.AlignedTo(1), Rect(kPrimary));
  EXPECT_EQ(o.AlignedTo(0), Rect(kPrimary)) << "its own screen was never touched";
}

TEST(LoadScenario, TheSameScreenTouchedTwiceTakesTheSecondDisplay) {
  const Outcome o = RunRig({{"displays", {kPrimary, kLeft}},
                            {"driver", {{"screens", {Screen(0), Screen(1)}}}},
                            {"user", {TouchScreen(0), TouchScreen(0)}}});
  EXPECT_EQ(o.PromptedDisplays(), (std::vector<int>{0, 1}));
  EXPECT_EQ(o.AlignedTo(0), Rect(kLeft));
  EXPECT_EQ(o.AlignedTo(1), Rect(kPrimary));
}

TEST(LoadScenario, NobodyTouchingPromptsEveryDisplayOncePerScreen) {
  const Outcome o = RunRig(
      {{"displays", {kPrimary, kLeft, kRight}}, {"driver", {{"screens", {Screen(0), Screen(1)}}}}});
  EXPECT_EQ(o.PromptedDisplays(), (std::vector<int>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(o.result["virtual_ms"], 40 * 2 + 2000 + 6 * 10100);
  EXPECT_EQ(o.AlignedTo(0), Rect(kPrimary));
  EXPECT_EQ(o.AlignedTo(1), Rect(kPrimary));
  EXPECT_EQ(o.events("dialog").at(0)["caption"], "Norvik Optimized Configuration Loader");
}

// The main dialog waits on another display than the prompt's: display 1 while 0 is prompted,
// otherwise the one before.
TEST(LoadScenario, TheMainDialogMovesOffThePromptedDisplay) {
  const Rig rig = RigLoader::FromJson(
      {{"displays", {kPrimary, kLeft, kRight}}, {"driver", {{"screens", {Screen(0)}}}}});
  TemporaryFolder disk;
  ProgramRun run(rig, sim::ProgramSetup::Kind::kPelmar, "", disk.path());
  sim::SimUi& ui = run.computer().ui();
  std::vector<ui::Point> placed;
  // Each prompt has been up for 50 ms at these times.
  for (int64_t t : {2040 + 50, 2040 + 10100 + 50, 2040 + 2 * 10100 + 50}) {
    ui.At(t, [&] {
      const std::optional<ui::Rect> rect = ui.WindowRect(ui.FindDialog(IDD_PELMAR_DIALOG));
      ASSERT_TRUE(rect.has_value());
      placed.push_back({rect->left, rect->top});
    });
  }
  run.Run();
  const ui::Rect client{0, 0, 390, 121};  // the main dialog's, from its template
  const auto centred = [&](const ui::Rect& d) {
    return ui::Point{d.left + (d.right - d.left) / 2 - client.right / 2,
                     d.top + (d.bottom - d.top) / 2 - client.bottom / 2};
  };
  EXPECT_EQ(placed,
            (std::vector<ui::Point>{centred({-1280, 0, 0, 1024}), centred({0, 0, 1024, 768}),
                                    centred({-1280, 0, 0, 1024})}));
}

TEST(LoadScenario, ButtonLoadKeepsTheDialogAndGoesOnFromWhereTheBarStands) {
  const Outcome o = RunRig({{"displays", {kPrimary}},
                            {"driver", {{"screens", {Screen(0)}}}},
                            {"user",
                             {{{"on", "dialog"}, {"click", IDC_LOAD_BUTTON}},
                              {{"on", "dialog"}, {"click", IDC_LOAD_BUTTON}},
                              {{"on", "dialog"}, {"key", "escape"}}}}},
                           "DEBUG");
  // No jump to 20; past its end the bar starts over, as the platform's does.
  EXPECT_EQ(o.Progress(), (std::vector<int>{10, 90, 70}));
  EXPECT_EQ(o.result["virtual_ms"], 40 + 3 * 500) << "the dialog stayed until Escape";
  EXPECT_EQ(o.AlignedTo(0), Rect(kPrimary));
}

// A CONFIG= text names the file Windows opens for it (C:\Cfg current); one naming no file loads
// nothing.
TEST(LoadScenario, AConfigurationPathNamesTheFileWindowsOpens) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"CONFIG=C:\\Cfg\\touch.txt", 880},
      {"CONFIG=C:\\\\Cfg\\\\\\touch.txt", 880},
      {"CONFIG=C:/Cfg//touch.txt", 880},
      {"CONFIG=C:\\Other\\..\\Cfg\\.\\touch.txt", 880},
      {"CONFIG=C:\\..\\Cfg\\touch.txt", 880},
      {"CONFIG=C:touch.txt", 880},
      {"CONFIG=touch.txt", 880},
      {"CONFIG=..\\Cfg\\touch.txt", 880},
      {"CONFIG=\\Cfg\\touch.txt", 880},
      {"CONFIG=D:touch.txt", 0},
      {"CONFIG=C:\\touch.txt", 0},
  };
  for (const auto& [arguments, frequency] : cases) {
    const Outcome o = RunRig({{"displays", {kPrimary}},
                              {"driver", {{"screens", {Screen(0)}}}},
                              {"cwd", "C:\\Cfg"},
                              {"files", {{"C:\\Cfg\\touch.txt", "Frequency=880\r\n"}}}},
                             arguments);
    EXPECT_EQ(o.result["screens"][0]["beep"]["Frequency"], frequency) << arguments;
  }
}

TEST(LoadScenario, WithNoDisplayOnlyTheMarkerIsCreated) {
  // The driver's folder exists, as it does where Pelmar is installed.
  const Rig rig = RigLoader::FromJson(
      {{"driver", {{"screens", {Screen()}}}},
       {"files", {{"C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT", "Frequency=5\r\n"}}}});
  TemporaryFolder disk;
  ProgramRun run(rig, sim::ProgramSetup::Kind::kPelmar, "", disk.path());
  run.computer().monitors().faults().enumeration_fails = true;
  const RunOutcome outcome = run.Run();
  EXPECT_EQ(outcome.exit_code, 0);
  const json result = ResultJson::Build(run.computer(), outcome);
  EXPECT_EQ(result["screens"][0]["calibration"]["Active"], 0) << "nothing was written";
  EXPECT_EQ(result["screens"][0]["beep"]["Frequency"], 0);
  EXPECT_EQ(run.computer().files().ReadFile(kMarker), "");
  EXPECT_TRUE((Outcome{result, {}}.events("prompt").empty()));
}

// With no display flagged primary, a screen nobody touched goes to the first display.
TEST(LoadScenario, WithoutAPrimaryAnUnassignedScreenGoesToTheFirstDisplay) {
  json first = kPrimary;
  first["flags"] = 0;
  const Outcome o = RunRig({{"displays", {kLeft, first}}, {"driver", {{"screens", {Screen(0)}}}}});
  EXPECT_EQ(o.PromptedDisplays(), (std::vector<int>{0, 1}));
  EXPECT_EQ(o.AlignedTo(0), Rect(kLeft));
}

// The association keeps 32 screens and 32 displays: beyond them nobody is prompted and a touch
// decoded to a screen beyond them finds nothing; those screens go to the primary.
TEST(LoadScenario, TheAssociationStopsAtThirtyTwoScreensAndDisplays) {
  std::vector<json> displays;
  std::vector<json> screens;
  std::vector<json> user;
  for (int i = 0; i < 34; ++i) {
    displays.push_back({{"device", "\\\\.\\DISPLAY" + std::to_string(i + 1)},
                        {"rect", {1024 * i, 0, 1024 * (i + 1), 768}},
                        {"flags", i == 0 ? 1 : 0}});
    screens.push_back(Screen(i));
    user.push_back(TouchMounted());
  }
  user[0] = TouchScreen(33);  // decodes to screen 33: no finding, the next display is tried
  const Outcome o =
      RunRig({{"displays", displays}, {"driver", {{"screens", screens}}}, {"user", user}});
  const std::vector<int> prompted = o.PromptedDisplays();
  // Slot 0 found nothing on display 0 and screen 1 on display 1; slot 1 then finds screen 0 on
  // display 0, and each later slot its own: display 0 twice, 33 prompts.
  EXPECT_EQ(prompted.size(), 33u);
  EXPECT_EQ(*std::max_element(prompted.begin(), prompted.end()), 31);
  EXPECT_EQ(o.AlignedTo(1), Rect(displays[1]));
  EXPECT_EQ(o.AlignedTo(31), Rect(displays[31]));
  for (size_t i : {0u, 32u, 33u}) EXPECT_EQ(o.AlignedTo(i), Rect(kPrimary)) << i;
  EXPECT_EQ(o.Progress().back(), 20 + 34 * (80 / 34));
}

// Any layout of up to six displays, each screen mounted on a display of its own, and a user who
// touches what is mounted on every prompted display: every screen ends on its display.
TEST(LoadScenario, EveryMountedScreenEndsOnItsDisplay) {
  std::mt19937 random(20261216);
  const std::vector<std::pair<int, int>> sizes = {{800, 600}, {1024, 768}, {1280, 1024}};
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int d = 1 + static_cast<int>(random() % 6);
    const int n = 1 + static_cast<int>(random() % d);
    // Displays in a row, the primary somewhere in it at the origin, enumerated in any order.
    const int primary = static_cast<int>(random() % d);
    std::vector<std::pair<int, int>> size(d);
    for (auto& s : size) s = sizes[random() % sizes.size()];
    std::vector<json> displays(d);
    int x = 0;
    for (int i = primary; i < d; ++i) {
      displays[i] = {{"rect", {x, 0, x + size[i].first, size[i].second}}};
      x += size[i].first;
    }
    x = 0;
    for (int i = primary - 1; i >= 0; --i) {
      x -= size[i].first;
      displays[i] = {{"rect", {x, 0, x + size[i].first, size[i].second}}};
    }
    for (int i = 0; i < d; ++i) {
      displays[i]["device"] = "\\\\.\\DISPLAY" + std::to_string(i + 1);
      displays[i]["flags"] = i == primary ? 1 : 0;
    }
    std::shuffle(displays.begin(), displays.end(), random);
    std::vector<int> mounts(d);
    for (int i = 0; i < d; ++i) mounts[i] = i;
    std::shuffle(mounts.begin(), mounts.end(), random);
    std::vector<json> screens;
    for (int i = 0; i < n; ++i) screens.push_back(Screen(mounts[i]));
    std::vector<json> user;
    for (int i = 0; i < n * d; ++i) {
      // One touch per prompt: a prompt with no screen mounted on its display lasts 10.1 s.
      json touch = TouchMounted();
      touch["after_ms"] = 5100 + random() % 4900;
      user.push_back(touch);
    }

    const Outcome o =
        RunRig({{"displays", displays}, {"driver", {{"screens", screens}}}, {"user", user}});
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(o.AlignedTo(static_cast<size_t>(i)), Rect(displays[mounts[i]])) << "screen " << i;
    }
    if (::testing::Test::HasFailure()) break;
  }
}

// 32 screens on 32 displays and nobody touching: 1024 prompts, almost three hours of waiting,
// in well under a second of real time (the run itself; writing its result file is not timed).
TEST(LoadScenario, TheWorstCaseTakesHoursOfVirtualTimeAndLittleRealTime) {
  std::vector<json> displays;
  for (int i = 0; i < 32; ++i) {
    displays.push_back({{"device", "\\\\.\\DISPLAY" + std::to_string(i + 1)},
                        {"rect", {1024 * i, 0, 1024 * (i + 1), 768}},
                        {"flags", i == 0 ? 1 : 0}});
  }
  const Rig rig = RigLoader::FromJson(
      {{"displays", displays}, {"driver", {{"screens", json(std::vector<json>(32, Screen()))}}}});
  auto ms = [](std::clock_t from, std::clock_t to) {
    return static_cast<double>(to - from) * 1000.0 / CLOCKS_PER_SEC;
  };
  struct Timing {
    double cpu_ms = 0;         // the run and its result file, in processor time
    double result_cpu_ms = 0;  // the result file alone
    long long real_ms = 0;     // the run alone, in wall time
  };
  // Processor time, not wall time: the run must be cheap whatever else the machine is doing.
  // The better of two runs, so that a moment of contention does not decide.
  std::optional<Timing> best;
  for (int attempt = 0; attempt < 2; ++attempt) {
    TemporaryFolder disk;
    TemporaryFolder output;
    ProgramRun run(rig, sim::ProgramSetup::Kind::kPelmar, "", disk.path());
    const std::clock_t cpu_start = std::clock();
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome outcome = run.Run();
    const std::clock_t cpu_run = std::clock();
    const auto real_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    std::ofstream result(output.path() / "result.json", std::ios::binary);
    ResultJson::Write(result, run.computer(), outcome);
    result.close();
    const std::clock_t cpu_end = std::clock();
    ASSERT_TRUE(result);
    EXPECT_EQ(run.computer().events().OfKind("prompt").size(), 32u * 32u);
    ASSERT_EQ(outcome.virtual_ms, 32 * 40 + 2000 + 1024 * 10100);
    const Timing timing{ms(cpu_start, cpu_end), ms(cpu_run, cpu_end), real_ms};
    if (!best || timing.cpu_ms < best->cpu_ms) best = timing;
  }
  const double virtual_ms = 32 * 40 + 2000 + 1024 * 10100;
  // Under an emulator (the 32-bit build) the times measure the emulator, not the run.
  if (SUITE_EMULATED) return;
  EXPECT_LE(best->cpu_ms * 10000, virtual_ms)
      << best->cpu_ms << " ms, of which the result file " << best->result_cpu_ms << " ms";
  // A generous bound on the wall time still catches a run that waits in real time.
  EXPECT_LT(best->real_ms, 5000);
  ::testing::Test::RecordProperty("real_ms", std::to_string(best->real_ms));
  std::printf(
      "worst case: %.2f h of virtual time in %.0f ms of processor time (%.0f ms the result "
      "file), the run %lld ms of real time\n",
      virtual_ms / 3.6e6, best->cpu_ms, best->result_cpu_ms, best->real_ms);
}

// Each screen with a boundary of its own before the load, none of them a display's.
const json kBoundaryAsRead = {
    {"MaxX", 4095}, {"MinX", 0}, {"MaxY", 4095}, {"MinY", 0}, {"Mode", 1}};

struct BandLayout {
  std::string name;
  std::vector<json> displays;
  std::vector<int> mountedOn;  // by screen
};

// Two displays with screen 0 on the right one, and three with screen 0 on the left one: each
// screen sits on a display other than its index's.
const std::vector<BandLayout> kBandLayouts = {
    {"two displays", {kPrimary, kRight}, {1, 0}},
    {"three displays", {kPrimary, kRight, kLeft}, {2, 0, 1}}};

// The layout's screens, a user who touches what is mounted on every prompt, and `faults`.
json BandRig(const BandLayout& layout, json faults, json user = nullptr) {
  std::vector<json> screens;
  for (int display : layout.mountedOn) {
    json screen = Screen(display);
    screen["boundary"] = kBoundaryAsRead;
    screens.push_back(screen);
  }
  if (user.is_null()) user = std::vector<json>(2 * layout.displays.size(), TouchMounted());
  return {{"displays", layout.displays},
          {"driver", {{"screens", screens}, {"faults", std::move(faults)}}},
          {"user", user}};
}

json Fault(const std::string& call, int screen, int64_t from, std::optional<int64_t> times) {
  json fault = {{"call", call}, {"status", 8195}, {"screen", screen}, {"from", from}};
  if (times) fault["times"] = *times;
  return fault;
}

// Every set a load makes, each named by its operation, its screen and which of that screen's
// calls of that operation it is.
struct SetCall {
  std::string operation;
  int screen;
  int64_t attempt;
};

std::vector<SetCall> SetCalls(const std::vector<sim::DriverCall>& calls) {
  std::vector<SetCall> sets;
  std::map<std::pair<std::string, int>, int64_t> seen;
  for (const sim::DriverCall& call : calls) {
    if (!call.operation.starts_with("HalvoSet")) continue;
    sets.push_back({call.operation, call.screen, ++seen[{call.operation, call.screen}]});
  }
  return sets;
}

// Whatever single set the driver refuses once during the load, on whichever screen, every
// screen ends on the display it is mounted on, and nobody is told of a failure.
TEST(IdentificationBand, NoSingleRefusedSetLeavesItOrMovesAScreen) {
  for (const BandLayout& layout : kBandLayouts) {
    SCOPED_TRACE(layout.name);
    const Outcome clean = RunRig(BandRig(layout, json::array()));
    const std::vector<SetCall> sets = SetCalls(clean.calls);
    const size_t boundaryWrites = std::count_if(sets.begin(), sets.end(), [](const SetCall& s) {
      return s.operation == "HalvoSetTouchBoundary" && s.screen == 0;
    });
    ASSERT_EQ(boundaryWrites, layout.displays.size() + 1) << "a band per prompt, then the own";
    for (const SetCall& set : sets) {
      SCOPED_TRACE(set.operation + " screen " + std::to_string(set.screen) + " attempt " +
                   std::to_string(set.attempt));
      const Outcome o = RunRig(BandRig(layout, {Fault(set.operation, set.screen, set.attempt, 1)}));
      for (size_t i = 0; i < layout.mountedOn.size(); ++i) {
        EXPECT_EQ(o.AlignedTo(i), Rect(layout.displays[layout.mountedOn[i]])) << "screen " << i;
      }
      EXPECT_TRUE(o.events("message_box").empty());
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The final boundary of a banded screen is tried three times, then the boundary read at start-up
// three times; only when all six are refused does the band stay, and the technician is told, in
// the automatic load as in debug mode. The marker is left either way.
TEST(IdentificationBand, ARefusedFinalBoundaryIsRetriedThenTheOneReadThenReported) {
  enum class Ends { kAligned, kAsRead, kBandReported };
  struct Case {
    std::string name;
    int64_t from;  // of the screen's boundary writes; the final one is the third
    std::optional<int64_t> times;
    Ends ends;
    bool prompted;
  };
  const std::vector<Case> cases = {
      {"final refused twice", 3, 2, Ends::kAligned, true},
      {"final refused three times", 3, 3, Ends::kAsRead, true},
      {"final refused five times", 3, 5, Ends::kAsRead, true},
      {"final refused six times", 3, 6, Ends::kBandReported, true},
      {"final refused for good", 3, std::nullopt, Ends::kBandReported, true},
      {"every write refused", 1, std::nullopt, Ends::kBandReported, false},
  };
  const BandLayout& layout = kBandLayouts[0];
  // In debug mode the technician loads with the button and closes the dialog afterwards; a
  // message box nobody names is answered OK.
  const auto debugUser = [](bool prompted) {
    json user = {{{"on", "dialog"}, {"click", IDC_LOAD_BUTTON}}};
    if (prompted) user.insert(user.end(), {TouchMounted(), TouchMounted()});
    user.push_back({{"on", "dialog"}, {"key", "escape"}});
    return user;
  };
  for (const std::string arguments : {"", "DEBUG"}) {
    for (const Case& c : cases) {
      for (int screen : {0, 1}) {
        SCOPED_TRACE(c.name + ", screen " + std::to_string(screen) + " " + arguments);
        const json rig = BandRig(layout, {Fault("HalvoSetTouchBoundary", screen, c.from, c.times)},
                                 arguments.empty() ? json(nullptr) : debugUser(c.prompted));
        const Outcome o = RunRig(rig, arguments);
        const int other = 1 - screen;
        // Without a prompt the other screen goes to the primary.
        EXPECT_EQ(o.AlignedTo(other),
                  Rect(c.prompted ? layout.displays[layout.mountedOn[other]] : kPrimary));
        EXPECT_EQ(o.PromptedDisplays().empty(), !c.prompted);
        const json& boundary = o.result["screens"][screen]["boundary"];
        const std::vector<json> reports = o.events("message_box");
        switch (c.ends) {
          case Ends::kAligned:
            EXPECT_EQ(o.AlignedTo(screen), Rect(layout.displays[layout.mountedOn[screen]]));
            break;
          case Ends::kAsRead:
            EXPECT_EQ(boundary, kBoundaryAsRead);
            break;
          case Ends::kBandReported:
            if (c.prompted) {
              EXPECT_EQ(boundary["MinX"], 5 + 10 * screen) << "the band stayed";
              EXPECT_EQ(boundary["MaxY"], 100);
            } else {
              EXPECT_EQ(boundary, kBoundaryAsRead) << "no band was ever taken";
            }
            break;
        }
        if (c.ends == Ends::kBandReported) {
          ASSERT_EQ(reports.size(), 1u);
          EXPECT_EQ(reports[0]["caption"], "Touch Boundary Not Restored");
          EXPECT_NE(reports[0]["text"].get<std::string>().find("touch screen " +
                                                               std::to_string(screen + 1) + ","),
                    std::string::npos)
              << reports[0]["text"];
        } else {
          EXPECT_TRUE(reports.empty());
        }
        const std::vector<std::string> files = o.result["files"];
        EXPECT_NE(std::find(files.begin(), files.end(), kMarker), files.end());
      }
    }
  }
}

// A screen whose boundary could not be read answers on its own boundary, where a touch near the
// desktop's left edge looks like another screen's band: here screen 0's, on the primary, touched
// while the left display is prompted, would send screen 1 there though it sits on the right one.
// So nobody is prompted, and every screen goes to the primary display.
TEST(IdentificationBand, WithAnUnreadBoundaryNoTouchIsAskedForAndAllGoToThePrimary) {
  json unread = Screen(0);
  unread["boundary"] = {{"MinX", 0}, {"MaxX", 1023}, {"MinY", 0}, {"MaxY", 767}};
  const json strayTouch = {{"on", "prompt"},
                           {"display", 1},
                           {"touch", {{"screen", 0}, {"at", {0.01, 0.5}}}},
                           {"after_ms", 1500}};
  const Outcome o = RunRig(
      {{"displays", {kPrimary, kLeft, kRight}},
       {"driver",
        {{"screens", {unread, Screen(2)}},
         {"faults", {{{"call", "HalvoGetTouchBoundary"}, {"status", 8195}, {"screen", 0}}}}}},
       {"user", {strayTouch}}});
  EXPECT_TRUE(o.PromptedDisplays().empty());
  EXPECT_EQ(o.AlignedTo(1), Rect(kPrimary));
  EXPECT_EQ(o.result["screens"][0]["boundary"]["MaxX"], 1023) << "never written";
  EXPECT_EQ(o.Progress(), (std::vector<int>{10, 20, 60, 100}));
}

}  // namespace
}  // namespace touchrig
