// The capture on the simulated computer: a rig laid out as a computer and captured again is the
// same rig, and what cannot be read is said.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/SystemFolders.h"
#include "common/TextCase.h"
#include "installer/RegistryNames.h"
#include "platform/DriverOperation.h"
#include "sim/Computer.h"
#include "sim/driver/DriverStateJson.h"
#include "tests/rigcapture/RigComments.h"
#include "tools/rigcapture/RigCapture.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/ResultJson.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace rigcapture {
namespace {

using Json = nlohmann::json;
using test::WithoutComments;

// These paths are fixed under C:\Program Files, so they suit only rigs whose Program Files folder
// is that one; the x86 test builds its own set for that reason.
constexpr char kConfig[] = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";
constexpr char kMarker[] = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran";
constexpr char kDetector[] = "C:\\Program Files\\HalvoTouchWorks\\Quorix.exe";

// k is worked into the values so that a block attributed to the wrong screen shows in a
// comparison. With k = 2, HalvoDx is 200, OffsetY is -2, MaxX is 4002 and the beep frequency is
// 902. A null sizeAnswer stands for a screen that gives no size.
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

// The rig is parsed back from the written text, not taken from the capture's own object, so every
// expectation on it also passes through RigCapture::Text.
struct Captured {
  Json rig;
  std::vector<std::string> problems;
};

// The site a rig lays out, Pelmar installed in its driver's folder unless `withPelmar` is false.
Captured CaptureOf(touchrig::Rig rig, DriverLibraries libraries = {}, bool withPelmar = true) {
  // The folder is declared before the computer so that it is destroyed after it: the simulated
  // disk must exist for as long as the computer uses it.
  touchrig::TemporaryFolder disk;
  rig.computer.disk_root = disk.path();
  sim::Computer computer(rig.computer);
  // Without a Program Files folder there is no driver folder to put Pelmar in, so a rig with a
  // null program_files gets no Pelmar.exe whatever withPelmar says.
  if (withPelmar && rig.computer.program_files) {
    // Pelmar.exe is written to the finished computer and not added to the rig, so a test can
    // compare the captured files with the ones its rig names.
    computer.files().WriteFile(
        common::JoinPath(common::DriverFolderIn(*rig.computer.program_files), "Pelmar.exe"), "");
  }
  RigCapture capture(computer.platform(), libraries);
  // Capture has to run before Problems is read below, since the problems are those met while
  // capturing.
  const std::string text = RigCapture::Text(capture.Capture());
  return {Json::parse(text), capture.Problems()};
}

// The JSON goes through the same loader touchrig uses, so a test names only the fields it cares
// about and leaves the others to the loader.
Captured CaptureOf(const Json& rigJson, DriverLibraries libraries = {}, bool withPelmar = true) {
  return CaptureOf(touchrig::RigLoader::FromJson(rigJson), std::move(libraries), withPelmar);
}

TEST(RigCaptureTest, ARigCapturedFromItsComputerIsTheSameRig) {
  // The values sit at edges a capture could lose: a display above the primary one with negative
  // coordinates (top -1024, bottom 0), a dpi on one display alone, the DWORDs 0 and 4294967295, a
  // search path whose order and inner space must survive, registry keys with no values, an empty
  // marker file, and a third screen with no size answer.
  const Json rig = {
      {"program_files", "C:\\Program Files"},
      {"windows_folder", "C:\\WINNT"},
      {"path", {"C:\\WINNT\\system32", "C:\\Tools Box", "C:\\WINNT"}},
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
        {"HKLM\\SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER",
         {{"PelmarRan", "x"}, {"Low", 0}, {"High", 4294967295}}},
        {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
         {{"Norvik TOUCH SCREEN DETECTOR", std::string("\"") + kDetector + "\""}}},
        {"HKLM\\SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen", Json::object()}}},
      {"programs", {{kDetector, {{"kind", "detector"}}}}},
      {"module", "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe"},
      {"processes", {{{"path", kDetector}}}}};

  const Captured captured = CaptureOf(rig);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(captured.problems.empty()) << captured.problems.front();

  // The driver block is the one part that cannot be compared as written above. The rig leaves out
  // fields the capture spells out, so the block is loaded and written again to give both sides the
  // same full form.
  Json expected = rig;
  // The driver as the rig's own writer gives it: every field, mounted_on still to be filled.
  expected["driver"] = sim::DriverStateJson::Write(
      touchrig::RigLoader::FromJson({{"driver", rig["driver"]}}).computer.driver);
  // The capture adds explanatory entries such as _mounted_on, which the original rig lacks, so
  // they are stripped before the exact comparison.
  EXPECT_EQ(WithoutComments(captured.rig), expected);
  // The equality above already fixes the number of screens at three, so this loop cannot pass by
  // running over an empty list.
  for (const Json& screen : captured.rig["driver"]["screens"]) {
    EXPECT_TRUE(screen["mounted_on"].is_null());
    EXPECT_TRUE(screen.contains("_mounted_on"));
  }
}

TEST(RigCaptureTest, WithoutAPathVariableTheSearchPathHasNoFolder) {
  EXPECT_EQ(CaptureOf(Json::object()).rig["path"], Json::array()) << "no PATH: no folder";
}

// The detector's logon entry is read as Windows starts it; only a program that exists is one.
TEST(RigCaptureTest, TheDetectorsProgramComesFromItsLogonEntry) {
  const std::string run = std::string("HKLM\\") + installer::kRunKey;
  // A quoted command names exactly the path between the quotes, so C:\Program.exe is no match for
  // it. An unquoted one is tried up to each space in turn, with .exe added where it is missing,
  // and the first file that exists wins: with both files present, C:\Program Files\Quorix.exe /s
  // yields C:\Program.exe. A bare file name is not searched for, even when the Windows folder
  // holds it.
  const struct {
    std::string command;
    std::vector<std::string> files;
    std::optional<std::string> program;
  } cases[] = {{"\"C:\\Program Files\\Quorix.exe\" /s",
                {"C:\\Program Files\\Quorix.exe"},
                "C:\\Program Files\\Quorix.exe"},
               {"\"C:\\Program Files\\Quorix.exe\" /s", {"C:\\Program.exe"}, {}},
               {"C:\\Halvo\\Quorix.exe /s", {"C:\\Halvo\\Quorix.exe"}, "C:\\Halvo\\Quorix.exe"},
               {"C:\\Halvo\\Quorix /s", {"C:\\Halvo\\Quorix.exe"}, "C:\\Halvo\\Quorix.exe"},
               {"C:\\Program Files\\Quorix.exe /s",
                {"C:\\Program.exe", "C:\\Program Files\\Quorix.exe"},
                "C:\\Program.exe"},
               {"C:\\Program Files\\Quorix.exe /s",
                {"C:\\Program Files\\Quorix.exe"},
                "C:\\Program Files\\Quorix.exe"},
               {"C:\\Program Files\\Quorix.exe /s", {"C:\\Program Files\\Other.exe"}, {}},
               {"Quorix.exe", {"C:\\Windows\\Quorix.exe"}, {}},
               {"", {}, {}}};
  for (const auto& c : cases) {
    Json files = Json::object();
    for (const std::string& file : c.files) files[file] = "";
    const Captured captured = CaptureOf(
        {{"files", files}, {"registry", {{run, {{installer::kDetectorValue, c.command}}}}}});
    const Json programs = c.program ? Json({{*c.program, {{"kind", "detector"}}}}) : Json::object();
    EXPECT_EQ(captured.rig["programs"], programs) << c.command;
    // The text is built in full, command included, so the empty command must be reported too, with
    // nothing between its parentheses.
    const std::string problem = run + " : " + installer::kDetectorValue +
                                " names no program that exists (" + c.command +
                                "); it is left out of the programs";
    // Counting instead of finding makes a problem reported twice fail as well.
    EXPECT_EQ(std::count(captured.problems.begin(), captured.problems.end(), problem),
              c.program ? 0 : 1)
        << c.command;
  }
  // A missing entry differs from an empty one: the last case above has an entry with an empty
  // command and is a problem, while a computer with no entry at all gives no program and no such
  // problem.
  const Captured none = CaptureOf(Json::object());
  EXPECT_EQ(none.rig["programs"], Json::object()) << "no logon entry";
  for (const std::string& problem : none.problems) {
    EXPECT_EQ(problem.find("names no program"), std::string::npos) << problem;
  }
}

// Windows ignores the case of a value's name: the installer's entry is the detector's however
// it is written, and only it.
TEST(RigCaptureTest, TheDetectorsLogonEntryIsFoundWhateverTheCaseOfItsName) {
  const std::string run = std::string("HKLM\\") + installer::kRunKey;
  const std::string command = std::string("\"") + kDetector + "\" /s";
  const std::string name = installer::kDetectorValue;
  // The names that must not match are near misses: a trailing space, the first letter gone, a
  // suffix added. They rule out trimming, substring and prefix matching, while the first four
  // differ in case alone.
  const struct {
    std::string name;
    bool found;
  } cases[] = {{name, true},
               {common::UpperAscii(name), true},
               {"norvik touch screen detector", true},
               {"nORVIK tOUCH sCREEN dETECTOR", true},
               {name + " ", false},
               {name.substr(1), false},
               {"Norvik TOUCH SCREEN DETECTOR 2", false}};
  for (const auto& c : cases) {
    // The second value carries the very same command under another name, so a capture that picked
    // the detector by its program instead of by the value's name would fail here.
    const Captured captured =
        CaptureOf({{"files", {{kDetector, ""}}},
                   {"registry", {{run, {{c.name, command}, {"Other Program", command}}}}}});
    // The name is kept as the site spells it, not normalised to the installer's spelling, and the
    // other program's value is dropped. When nothing matches, the key itself is still in the rig,
    // with no values.
    const Json kept = c.found ? Json({{c.name, command}}) : Json::object();
    EXPECT_EQ(captured.rig["registry"][run], kept) << c.name;
    const Json programs = c.found ? Json({{kDetector, {{"kind", "detector"}}}}) : Json::object();
    EXPECT_EQ(captured.rig["programs"], programs) << c.name;
    // A value under a foreign name is not a broken detector entry, so it must not be reported as
    // one.
    for (const std::string& problem : captured.problems) {
      EXPECT_EQ(problem.find("names no program"), std::string::npos) << c.name << ": " << problem;
    }
  }
}

// Every read of the operation table failing alone on each screen in turn: the capture leaves
// out exactly the fields that read gives, of that screen alone, and keeps the failure as the
// fault its replay meets. A read the table gains fails here until it is given its fields.
TEST(RigCaptureTest, AFailingReadLeavesOutExactlyItsBlockOfItsScreen) {
  namespace op = platform::driver_operation;
  // Each read of the driver is paired with the screen fields that vanish when it fails. The size
  // query gives two, because the attempt on which the screen answered is learned from the same
  // read.
  const std::map<std::string_view, std::vector<std::string>> gives = {
      {op::kGetScreenInfo, {}},  // the count: no screen at all, below
      {op::kGetTouchBoundary, {"boundary"}},
      {op::kGetBeep, {"beep"}},
      {op::kGetDragDelay, {"drag_delay"}},
      {op::kGetMouseMode, {"mouse_mode"}},
      {op::kGetRightClickOnHold, {"right_click_on_hold"}},
      {op::kGetCalibrationData, {"calibration"}},
      {op::kGetDiagnosticsData, {"diagnostics"}},
      {op::kGetTouchsetResponse, {"size_answer", "answer_on_attempt"}}};
  // Every field has a value on every screen here, and the answers come on attempts 2, 1 and 3, so
  // a removed or misplaced field cannot go unnoticed.
  const Json site = {
      {"driver",
       {{"screens",
         {Screen(1, {48, 36}, 2, 1), Screen(2, {39, 30}, 1, 2), Screen(1, {53, 42}, 3, 3)}}}}};
  // The baseline is a capture without faults, not the site's own JSON, so the comparisons below
  // show what the failing read changed and nothing else.
  const Json healthy = CaptureOf(site).rig["driver"];
  // The loop below indexes three screens of this array, so the test stops here if the count is
  // wrong.
  ASSERT_EQ(healthy["screens"].size(), 3u);
  ASSERT_FALSE(healthy.contains("faults"));
  int reads = 0;
  for (const std::string_view read : op::kAll) {
    if (!op::Reads(read)) continue;
    // The read is counted before it is looked up. Together with the check after the loop, this
    // catches both a read with no entry in the map and an entry that is no longer a read in the
    // table.
    ++reads;
    const auto fields = gives.find(read);
    if (fields == gives.end()) {
      // This failure does not end the test, so the remaining reads are still checked.
      ADD_FAILURE() << read << " reads something no case here names";
      continue;
    }
    // This read belongs to the driver as a whole and not to a screen. Its status is kept as
    // screen_info_result, here 5, and without a screen count the list is empty.
    if (read == op::kGetScreenInfo) {
      Json faulty = site;
      faulty["driver"]["faults"] = {{{"call", read}, {"status", 5}}};
      const Json driver = CaptureOf(faulty).rig["driver"];
      EXPECT_EQ(driver["screen_info_result"], 5);
      EXPECT_EQ(driver["screens"], Json::array());
      continue;
    }
    for (int screen = 0; screen < 3; ++screen) {
      Json faulty = site;
      faulty["driver"]["faults"] = {{{"call", read}, {"status", 5}, {"screen", screen}}};
      const Json driver = CaptureOf(faulty).rig["driver"];
      Json expected = healthy["screens"];
      for (const std::string& field : fields->second) {
        // Erasing a key that is not there does nothing and reports nothing, so a misspelt field in
        // the map would weaken the comparison without this check.
        ASSERT_TRUE(expected[screen].contains(field)) << field;
        expected[screen].erase(field);
      }
      // The whole list is compared, so a field missing from either of the other two screens fails
      // too.
      EXPECT_EQ(driver["screens"], expected) << read << " failing on screen " << screen;
      // The site's fault has no from; the capture writes it out as 1, so the recorded fault
      // differs from the given one by that field.
      EXPECT_EQ(driver["faults"],
                Json::array({{{"call", read}, {"status", 5}, {"screen", screen}, {"from", 1}}}))
          << read << " failing on screen " << screen;
    }
  }
  EXPECT_EQ(reads, static_cast<int>(gives.size())) << "a case names no read of the table";
}

// Three independent failures are laid out at once, and each must leave the rest of the capture
// standing.
TEST(RigCaptureTest, WhatCannotBeReadIsInTheRigAsThePlatformGaveIt) {
  const Captured captured = CaptureOf({{"program_files", nullptr},
                                       {"driver", {{"screen_info_result", 7}}},
                                       {"snapshot_fails", true}});
  EXPECT_TRUE(captured.rig["program_files"].is_null());
  EXPECT_EQ(captured.rig["files"], Json::object());
  EXPECT_EQ(captured.rig["driver"]["screen_info_result"], 7);
  EXPECT_EQ(captured.rig["driver"]["screens"], Json::array());
  EXPECT_EQ(captured.rig["snapshot_fails"], true);
  // The list is left out rather than written empty, because an empty list would claim that the
  // computer ran no processes.
  EXPECT_FALSE(captured.rig.contains("processes"));
  // The comparison is exact and ordered. With no Program Files folder, a missing Pelmar is not
  // reported in addition.
  EXPECT_EQ(captured.problems,
            (std::vector<std::string>{
                "the Program Files folder cannot be resolved; no driver folder file was read",
                "HalvoGetScreenInfo failed with status 7; no screen was read",
                "the process list cannot be read"}));
}

TEST(RigCaptureTest, TheTextKeepsAListOfNumbersOnOneLine) {
  const nlohmann::ordered_json rig = {{"displays", {{{"rect", {0, -768, 1024, 0}}}}},
                                      {"files", {{"C:\\a\xe9.txt", "\xff"}}},
                                      {"processes", nlohmann::ordered_json::array()}};
  EXPECT_EQ(RigCapture::Text(rig),
            "{\n"
            "  \"displays\": [\n"
            "    {\n"
            "      \"rect\": [0, -768, 1024, 0]\n"
            "    }\n"
            "  ],\n"
            "  \"files\": {\n"
            "    \"C:\\\\a\\uf7e9.txt\": \"\\uf7ff\"\n"
            "  },\n"
            "  \"processes\": []\n"
            "}\n");
}

// Reads through the platform's own file interface, as a program on the computer would, one byte at
// a time until a read returns no byte. A missing file gives a marker text, which keeps it apart
// from an empty file.
std::string SimulatedFile(sim::Computer& computer, const std::string& path) {
  std::unique_ptr<platform::InputFile> file = computer.platform().files.OpenForReading(path);
  if (!file) return "(no file)";
  std::string content;
  char c = 0;
  while (file->Read(&c, 1) == 1) content += c;
  return content;
}

TEST(RigCaptureTest, TextThatIsNotUtf8ReachesTheReplayByteForByte) {
  // A configuration file saved in the ANSI code page (0xE9 is "é" there), in a folder whose name
  // holds the same byte, and registry text with a byte of its own and a literal U+F7A9.
  const std::string programFiles = "C:\\Programme \xE9";
  const std::string config = programFiles + "\\HalvoTouchWorks\\TOUCHCFG.TXT";
  const std::string content = "; r\xE9glage du bip\r\nBeeper Frequency=880\r\nName=Ren\xE9\r\n";
  const std::string installer = "SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER";
  const std::string name = "Caf\xE9";
  const std::string data = "x\xEF\x9E\xA9y\xFF";
  // The fields are set on the loaded rig directly, so the raw bytes reach the simulated computer
  // without passing through JSON first.
  touchrig::Rig site = touchrig::RigLoader::FromJson(Json::object());
  site.computer.program_files = programFiles;
  site.computer.files[config] = content;
  site.computer.files[programFiles + "\\HalvoTouchWorks\\Pelmar.exe"] = "";
  site.computer.registry[installer][name] = {name, data, platform::RegistryType::kString};

  touchrig::TemporaryFolder disk;
  site.computer.disk_root = disk.path();
  sim::Computer onSite(site.computer);
  RigCapture capture(onSite.platform());
  const std::string text = RigCapture::Text(capture.Capture());
  EXPECT_NE(text.find("Ren\\uf7e9\\r\\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Caf\\uf7e9\": \"x\\uf7ef\\uf79e\\uf7a9y\\uf7ff\""), std::string::npos);
  const std::string kept =
      " holds bytes that are not UTF-8 (or a character U+F780..U+F7FF); they are kept as "
      "\\uf780..\\uf7ff escapes, one per byte";
  const std::string registry = "/registry/HKLM\\" + installer;
  // A name and its text are reported separately, so the file gives two problems and the registry
  // value two more. The module is listed although the site never set it, because its path is built
  // from the Program Files folder.
  EXPECT_EQ(
      capture.Problems(),
      (std::vector<std::string>{
          "/program_files: the text" + kept, "/files/" + config + ": the name" + kept,
          "/files/" + config + ": the text" + kept, registry + "/" + name + ": the name" + kept,
          registry + "/" + name + ": the text" + kept, "/module: the text" + kept}));

  // The replay starts from the text alone, on a disk of its own, so nothing but the capture can
  // carry the bytes across.
  touchrig::Rig replay = touchrig::RigLoader::FromText(text);
  touchrig::TemporaryFolder replayDisk;
  replay.computer.disk_root = replayDisk.path();
  sim::Computer onReplay(replay.computer);
  EXPECT_EQ(replay.computer.program_files, programFiles);
  EXPECT_EQ(SimulatedFile(onReplay, config), content);
  const std::optional<std::vector<platform::RegistryValue>> values =
      onReplay.platform().registry.OpenKey(installer, platform::Registry::Access::kRead)->Values();
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 1u);
  EXPECT_EQ(values->front().name, name);
  EXPECT_EQ(values->front().data, data);
}

TEST(RigCaptureTest, TheOutputPathComesFromTheArgumentText) {
  // Blanks around the argument and one pair of quotes are removed, while blanks inside the quotes
  // stay. Whatever is empty after that, a bare pair of quotes included, falls back to rig.json.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "rig.json"},
      {"   ", "rig.json"},
      {"site.json", "site.json"},
      {"  \"C:\\Site Visits\\till 3.json\"  ", "C:\\Site Visits\\till 3.json"},
      {"\"\"", "rig.json"}};
  for (const auto& [text, path] : cases) EXPECT_EQ(RigCapture::OutputPath(text), path) << text;
}

TEST(RigCaptureTest, TheArgumentTextAsksForACaptureTheUsageOrNothing) {
  using Kind = RigCapture::Command::Kind;
  // The text must be a single argument. An unquoted path with a space counts as two and is
  // refused, not cut at the space, and a help switch followed by a file is refused as well. Only
  // the exact switch asks for the usage: -hx is taken as a file name. The output is empty unless a
  // capture is asked for.
  const struct {
    const char* text;
    Kind kind;
    const char* output;
  } cases[] = {{"/?", Kind::kUsage, ""},
               {" -h ", Kind::kUsage, ""},
               {"\"/?\"", Kind::kUsage, ""},
               {"a.json b.json", Kind::kRefused, ""},
               {"/? a.json", Kind::kRefused, ""},
               {"C:\\Site Visits\\a.json", Kind::kRefused, ""},
               {"\"C:\\Site Visits\\a.json\"", Kind::kCapture, "C:\\Site Visits\\a.json"},
               {"-hx", Kind::kCapture, "-hx"},
               {"", Kind::kCapture, "rig.json"}};
  for (const auto& c : cases) {
    const RigCapture::Command command = RigCapture::Parse(c.text);
    EXPECT_EQ(command.kind, c.kind) << c.text;
    EXPECT_EQ(command.output, c.output) << c.text;
  }
}

// A site whose driver fails some reads: the first screen's size query and calibration, the
// second screen's beep.
Json FaultySite() {
  // The faults are spread over both screens, so each screen has one block that fails where the
  // other's succeeds: calibration is missing on the first and beep on the second.
  return {{"displays",
           {{{"device", "\\\\.\\DISPLAY1"}, {"rect", {0, 0, 1024, 768}}, {"flags", 1}},
            {{"device", "\\\\.\\DISPLAY2"}, {"rect", {1024, 0, 2048, 768}}, {"flags", 0}}}},
          {"driver",
           {{"screens", {Screen(1, {48, 36}, 1, 1), Screen(2, {39, 30}, 1, 2)}},
            {"faults",
             {{{"call", "HalvoIF_SendTouchsetCommand"}, {"status", 9}, {"screen", 0}},
              {{"call", "HalvoGetCalibrationData"}, {"status", 3}, {"screen", 0}},
              {{"call", "HalvoGetBeep"}, {"status", 5}, {"screen", 1}}}}}},
          {"files", {{kConfig, "Frequency=880\r\n15USB_HALVODX=2A00\r\n"}}}};
}

TEST(RigCaptureTest, AFailingDriverReadIsAFaultAndItsBlockIsAbsent) {
  const Captured captured = CaptureOf(FaultySite());
  const Json& driver = captured.rig["driver"];
  // The faults appear in the order the reads were made: the first screen's before the second's,
  // and the size query before the calibration.
  EXPECT_EQ(driver["faults"],
            Json::parse(R"([{"call": "HalvoIF_SendTouchsetCommand", "status": 9, "screen": 0,
                             "from": 1},
                            {"call": "HalvoGetCalibrationData", "status": 3, "screen": 0,
                             "from": 1},
                            {"call": "HalvoGetBeep", "status": 5, "screen": 1, "from": 1}])"));
  EXPECT_FALSE(driver["screens"][0].contains("calibration"));
  EXPECT_TRUE(driver["screens"][0].contains("beep"));
  EXPECT_FALSE(driver["screens"][1].contains("beep"));
  EXPECT_TRUE(driver["screens"][1].contains("calibration"));
  EXPECT_TRUE(driver["screens"][0]["size_answer"].is_null()) << "no query reached the screen";
  EXPECT_EQ(captured.problems,
            (std::vector<std::string>{
                "HalvoIF_SendTouchsetCommand failed for screen 0 with status 9; it is recorded "
                "as a driver fault",
                "HalvoGetCalibrationData failed for screen 0 with status 3; it is recorded as a "
                "driver fault",
                "HalvoGetBeep failed for screen 1 with status 5; it is recorded as a driver "
                "fault"}));
  // The problems travel inside the rig as well, so the file alone tells its reader what could not
  // be read.
  EXPECT_EQ(captured.rig["_problems"], Json(captured.problems));
}

// Pelmar's load on a rig, every screen mounted on its own display and touched when prompted;
// the result, with the driver calls made under "_calls".
Json PelmarOn(Json rig) {
  // The rig is taken by value, so the mounting and the user added here do not reach the caller's
  // copy. A driver recorded as not installed has no screens, and the loop is then skipped.
  Json& driver = rig["driver"];
  for (size_t i = 0; driver.contains("screens") && i < driver["screens"].size(); ++i) {
    driver["screens"][i]["mounted_on"] = i;
  }
  // Any user the rig had is replaced, so that two rigs under comparison are touched in the same
  // way.
  rig["user"] = Json::array();
  for (int n = 0; n < 4; ++n) rig["user"].push_back({{"on", "prompt"}, {"touch", "mounted"}});
  touchrig::TemporaryFolder disk;
  touchrig::ProgramRun run(touchrig::RigLoader::FromJson(rig), sim::ProgramSetup::Kind::kPelmar, "",
                           disk.path());
  const touchrig::RunOutcome outcome = run.Run();
  // Dumping and parsing again gives a plain Json, whose comparison does not depend on the order of
  // keys.
  Json result = Json::parse(touchrig::ResultJson::Build(run.computer(), outcome).dump());
  // What reached the driver, in order, as the transcript shows it.
  for (const sim::DriverCall& call : run.computer().touchDriver().Calls()) {
    // The entry comes into being with the first call, so a run that makes no driver call has no
    // _calls at all.
    result["_calls"].push_back(call.operation + " " + std::to_string(call.screen));
  }
  return result;
}

TEST(RigCaptureTest, AFaultySiteReplaysFromItsCaptureAsItRunsItself) {
  const Json site = FaultySite();
  const Json onSite = PelmarOn(site);
  const Json onCapture = PelmarOn(CaptureOf(site).rig);
  // The blocks no read reaches are unknown to the capture, and stay so.
  const auto readable = [&site](const Json& screens) {
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(screens.dump());
    return Json::parse(
        RigCapture::Readable(ordered, touchrig::RigLoader::FromJson(site).computer.driver.faults)
            .dump());
  };
  EXPECT_EQ(readable(onCapture["screens"]), readable(onSite["screens"]));
  // This shows that the filter takes something out; were it to do nothing, the equality above
  // would not be testing it.
  EXPECT_NE(readable(onSite["screens"]), onSite["screens"]);
  // Events and driver calls are compared unfiltered: what Pelmar shows and asks of the driver must
  // not depend on the unknown blocks.
  EXPECT_EQ(onCapture["events"], onSite["events"]);
  EXPECT_EQ(onCapture["_calls"], onSite["_calls"]);
  // The faults made a difference, or the comparison shows nothing.
  Json healthy = site;
  healthy["driver"].erase("faults");
  EXPECT_NE(readable(PelmarOn(healthy)["screens"]), readable(onSite["screens"]));
}

TEST(RigCaptureTest, ADriverThatCannotBeLoadedIsNotInstalledAndTheRestIsCaptured) {
  const std::string why = "HalvoPubIf.dll is in none of: C:\\Program Files\\HalvoTouchWorks";
  const Captured captured = CaptureOf(FaultySite(), {false, why});
  // The block holds nothing but the two entries, so no screens or faults are written for a driver
  // that was never asked.
  EXPECT_EQ(captured.rig["driver"], Json({{"installed", false}, {"_installed", why}}));
  EXPECT_EQ(captured.rig["displays"].size(), 2u);
  EXPECT_TRUE(captured.rig["files"].contains(kConfig));
  EXPECT_EQ(captured.problems,
            (std::vector<std::string>{"the touch driver cannot be loaded: " + why +
                                      "; it is recorded as not installed"}));
  // The capture is a rig touchrig takes, and Pelmar finds no screens on it and ends with 0.
  const Json result = PelmarOn(captured.rig);
  std::vector<std::string> seen;
  for (const Json& event : result["events"]) {
    // Events without a caption get an empty one, so an unexpected event shows up in the list
    // instead of throwing.
    seen.push_back(event["what"].get<std::string>() + " " + event.value("caption", ""));
  }
  EXPECT_EQ(seen, std::vector<std::string>{"message_box No Touch Screens Found!"});
  EXPECT_EQ(result["exit_code"], 0);
  EXPECT_EQ(result["screens"], Json::array());
}

TEST(RigCaptureTest, TheModuleIsPelmarInTheDriversFolderAndItsAbsenceIsAProblem) {
  const std::string pelmar = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe";
  for (const bool installed : {true, false}) {
    // The driver is made unloadable in both rounds, so finding the module is shown not to depend
    // on it.
    const Captured captured = CaptureOf(FaultySite(), {false, "none"}, installed);
    EXPECT_EQ(captured.rig["module"], pelmar);
    EXPECT_NE(captured.rig["_module"].get<std::string>().find("Kestrum.exe on the setup medium"),
              std::string::npos);
    // The driver's own problem is in the list too, so this one is searched for instead of
    // comparing the whole list.
    const auto problem = std::find(captured.problems.begin(), captured.problems.end(),
                                   pelmar +
                                       " cannot be read or does not exist; Pelmar is not "
                                       "installed there");
    EXPECT_EQ(problem != captured.problems.end(), !installed) << installed;
  }
}

// A 32-bit capture on 64-bit Windows: the shell gives it the x86 Program Files folder, where the
// suite's 32-bit programs live, and every path of the driver's folder follows it.
TEST(RigCaptureTest, AnX86SiteIsCapturedAndReplayedInProgramFilesX86) {
  const std::string folder = "C:\\Program Files (x86)\\HalvoTouchWorks";
  const std::string config = folder + "\\TOUCHCFG.TXT";
  const std::string marker = folder + "\\Pelmar.ran";
  const std::string detector = folder + "\\Quorix.exe";
  const std::string run = std::string("HKLM\\") + installer::kRunKey;
  const std::string installerKey = std::string("HKLM\\") + installer::kInstallerKey;
  const Json site = {{"program_files", "C:\\Program Files (x86)"},
                     {"driver", {{"screens", {Screen(1, {48, 36}, 1, 1)}}}},
                     {"files", {{config, "Frequency=880\r\n"}, {marker, ""}}},
                     {"registry",
                      {{installerKey, {{installer::kConfigurationValue, config}}},
                       {run, {{installer::kDetectorValue, "\"" + detector + "\""}}}}},
                     {"programs", {{detector, {{"kind", "detector"}}}}},
                     {"processes", {{{"path", detector}}}}};
  const Captured captured = CaptureOf(site);
  ASSERT_TRUE(captured.problems.empty()) << captured.problems.front();
  const Json& rig = captured.rig;
  EXPECT_EQ(rig["program_files"], "C:\\Program Files (x86)");
  EXPECT_EQ(rig["module"], folder + "\\Pelmar.exe");
  EXPECT_EQ(rig["files"], site["files"]);
  EXPECT_EQ(rig["registry"][installerKey][installer::kConfigurationValue], config);
  EXPECT_EQ(rig["registry"][run], site["registry"][run]);
  EXPECT_EQ(rig["programs"], site["programs"]);
  EXPECT_EQ(rig["processes"], site["processes"]);
  // In dumped JSON a backslash is doubled, so the search is for the folder name followed directly
  // by two of them. The x86 folder does not match, as a space and (x86) follow the name there.
  EXPECT_EQ(rig.dump().find("Program Files\\\\"), std::string::npos)
      << "no path leads to the 64-bit Program Files";

  // Pelmar's load on the capture reads and writes only what the capture names.
  const Json result = PelmarOn(rig);
  EXPECT_EQ(result["exit_code"], 0);
  // The result lists its files sorted, so the expected names are sorted as well. The comparison is
  // exact: a file created in any other folder during the load would appear as an extra name.
  std::vector<std::string> named = {config, marker, detector, rig["module"]};
  std::sort(named.begin(), named.end());
  EXPECT_EQ(result["files"], Json(named));
}

}  // namespace
}  // namespace rigcapture
