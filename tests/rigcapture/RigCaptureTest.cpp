// The capture on the simulated computer: a rig laid out as a computer and captured again is the
// same rig, and what cannot be read is said.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "sim/Computer.h"
#include "sim/driver/DriverStateJson.h"
#include "tests/rigcapture/RigComments.h"
#include "tools/rigcapture/RigCapture.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace rigcapture {
namespace {

using Json = nlohmann::json;
using test::WithoutComments;

constexpr char kConfig[] = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";
constexpr char kMarker[] = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran";
constexpr char kDetector[] = "C:\\Program Files\\HalvoTouchWorks\\Quorix.exe";

Json Screen(int diagnostics, Json sizeAnswer, int attempt, int k) {
  return {{"diagnostics", diagnostics},
          {"size_answer", sizeAnswer},
          {"answer_on_attempt", attempt},
          {"calibration", {{"HalvoDx", 100 * k}, {"OffsetY", -k}, {"Active", 1}}},
          {"boundary", {{"MaxX", 4000 + k}, {"MinX", k}, {"MaxY", 3000}, {"MinY", 0}, {"Mode", 1}}},
          {"beep", {{"Function", 1}, {"Frequency", 900 + k}, {"Duration", 10}}},
          {"drag_delay", {k, 2, 3}},
          {"right_click_on_hold", {1, 2, 3, 4, 5, 6, k}},
          {"mouse_mode", k}};
}

struct Captured {
  Json rig;
  std::vector<std::string> problems;
};

Captured CaptureOf(const Json& rigJson) {
  touchrig::Rig rig = touchrig::RigLoader::FromJson(rigJson);
  touchrig::TemporaryFolder disk;
  rig.computer.disk_root = disk.path();
  sim::Computer computer(rig.computer);
  RigCapture capture(computer.platform());
  const std::string text = RigCapture::Text(capture.Capture());
  return {Json::parse(text), capture.Problems()};
}

TEST(RigCaptureTest, ARigCapturedFromItsComputerIsTheSameRig) {
  const Json rig = {
      {"program_files", "C:\\Program Files"},
      {"windows_folder", "C:\\WINNT"},
      {"displays",
       {{{"device", "\\\\.\\DISPLAY1"},
         {"rect", {0, 0, 1024, 768}},
         {"flags", 1},
         {"mode", {1024, 768}},
         {"work", {0, 0, 1024, 740}}},
        {{"device", "\\\\.\\DISPLAY2"},
         {"rect", {0, -1024, 1280, 0}},
         {"flags", 0},
         {"mode", {1280, 1024}},
         {"work", {0, -1024, 1280, 0}},
         {"dpi", 144}}}},
      {"driver",
       {{"screen_info_result", 0},
        {"screens",
         {Screen(1, {48, 36}, 1, 1), Screen(2, {39, 30}, 3, 2), Screen(7, nullptr, 1, 3)}}}},
      {"double_click", {{"width", 5}, {"height", 6}, {"time", 700}}},
      {"files", {{kConfig, "Frequency=880\r\n"}, {kMarker, ""}}},
      {"registry",
       {{"HKLM\\SOFTWARE\\Norvik", Json::object()},
        {"HKLM\\SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER", {{"PelmarRan", "x"}}},
        {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
         {{"Norvik TOUCH SCREEN DETECTOR", std::string("\"") + kDetector + "\""}}},
        {"HKLM\\SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen", Json::object()}}},
      {"processes", {{{"path", kDetector}}}}};

  const Captured captured = CaptureOf(rig);
  EXPECT_TRUE(captured.problems.empty()) << captured.problems.front();

  Json expected = rig;
  // The driver as the rig's own writer gives it: every field, mounted_on still to be filled.
  expected["driver"] = sim::DriverStateJson::Write(
      touchrig::RigLoader::FromJson({{"driver", rig["driver"]}}).computer.driver);
  EXPECT_EQ(WithoutComments(captured.rig), expected);
  for (const Json& screen : captured.rig["driver"]["screens"]) {
    EXPECT_TRUE(screen["mounted_on"].is_null());
    EXPECT_TRUE(screen.contains("_mounted_on"));
  }
}

TEST(RigCaptureTest, WhatCannotBeReadIsInTheRigAsThePlatformGaveIt) {
  const Captured captured = CaptureOf({{"program_files", nullptr},
                                       {"driver", {{"screen_info_result", 7}}},
                                       {"snapshot_fails", true}});
  EXPECT_TRUE(captured.rig["program_files"].is_null());
  EXPECT_EQ(captured.rig["files"], Json::object());
  EXPECT_EQ(captured.rig["driver"]["screen_info_result"], 7);
  EXPECT_EQ(captured.rig["driver"]["screens"], Json::array());
  EXPECT_EQ(captured.rig["snapshot_fails"], true);
  EXPECT_FALSE(captured.rig.contains("processes"));
  EXPECT_EQ(captured.problems,
            (std::vector<std::string>{
                "the Program Files folder cannot be resolved; no driver folder file was read",
                "HalvoGetScreenInfo failed with status 7; no screen was read",
                "the process list cannot be read"}));
}

TEST(RigCaptureTest, TheTextKeepsAListOfNumbersOnOneLine) {
  const nlohmann::ordered_json rig = {{"displays", {{{"rect", {0, -768, 1024, 0}}}}},
                                      {"files", {{"C:\\a.txt", "\xff"}}},
                                      {"processes", nlohmann::ordered_json::array()}};
  EXPECT_EQ(RigCapture::Text(rig),
            "{\n"
            "  \"displays\": [\n"
            "    {\n"
            "      \"rect\": [0, -768, 1024, 0]\n"
            "    }\n"
            "  ],\n"
            "  \"files\": {\n"
            "    \"C:\\\\a.txt\": \"\xef\xbf\xbd\"\n"
            "  },\n"
            "  \"processes\": []\n"
            "}\n");
}

TEST(RigCaptureTest, TheOutputPathComesFromTheArgumentText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "rig.json"},
      {"   ", "rig.json"},
      {"site.json", "site.json"},
      {"  \"C:\\Site Visits\\till 3.json\"  ", "C:\\Site Visits\\till 3.json"},
      {"\"\"", "rig.json"}};
  for (const auto& [text, path] : cases) EXPECT_EQ(RigCapture::OutputPath(text), path) << text;
}

}  // namespace
}  // namespace rigcapture
