/*
 * Checks how RigLoader turns a rig's JSON into the setup that a simulated computer starts from.
 * The tests load text or a json value and compare the resulting Rig field by field: values that
 * are given, defaults for keys left out, and null. One test goes on to build a sim::Computer on a
 * temporary folder and reads a file back, to see where a path from the rig lands. A syntax fault
 * must surface as a sim::RigError that carries the byte offset.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/PathBuffer.h"
#include "sim/Computer.h"
#include "sim/driver/RigError.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace touchrig {
namespace {

TEST(RigLoader, ReadsEveryPartOfARig) {
  // The raw string keeps the JSON's own escapes, so "D:\\Apps" here and the C++ literal "D:\\Apps"
  // below both stand for a single backslash.
  const Rig rig = RigLoader::FromText(R"({
    "_note": "comments are free",
    "program_files": "D:\\Apps",
    "windows_folder": "C:\\WINNT",
    "displays": [
      { "device": "\\\\.\\DISPLAY1", "rect": [0, 0, 1024, 768], "flags": 1, "mode": [1024, 768],
        "dpi": 1 },
      { "device": "\\\\.\\DISPLAY2", "rect": [-1280, 0, 0, 1024], "work": [-1280, 0, 0, 990] }
    ],
    "driver": { "screens": [ { "mounted_on": 1, "size_answer": [39, 30] } ] },
    "double_click": { "width": 8, "time": 450 },
    "files": { "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT": "Frequency=100\r\n" },
    "registry": { "HKLM\\SOFTWARE\\Norvik": { "PelmarRan": "" } },
    "module": "C:\\Setup\\Pelmar.exe",
    "cwd": "C:\\Setup",
    "path": ["C:\\Windows"],
    "user": [
      { "on": "prompt", "display": 1, "touch": "mounted", "after_ms": 1500 },
      { "on": "prompt", "touch": { "screen": 0, "at": [0.25, 1] } },
      { "on": "dialog", "template": 102, "click": 1011 },
      { "on": "dialog", "select": [1013, 2] },
      { "on": "dialog", "type": [1020, "0FA0"] },
      { "on": "prompt", "key": "escape" },
      { "on": "message_box", "press": "ok" },
      { "on": "prompt", "click_at": [-5, 7] },
      { "on": "dialog", "wait": true },
      { "on": "dialog" }
    ]
  })");
  const sim::ComputerSetup& c = rig.computer;
  EXPECT_EQ(c.program_files, "D:\\Apps");
  EXPECT_EQ(c.windows_folder, "C:\\WINNT");
  ASSERT_EQ(c.displays.size(), 2u);
  EXPECT_EQ(c.displays[1].rect, (ui::Rect{-1280, 0, 0, 1024}));
  EXPECT_EQ(c.displays[1].work, (ui::Rect{-1280, 0, 0, 990}));
  // DISPLAY2 gives no flags and gets 0. The display that an empty rig gets by default has 1
  // instead, as a later test shows.
  EXPECT_EQ(c.displays[1].flags, 0u);
  EXPECT_EQ(c.displays[1].mode_width, 1280) << "the mode defaults to the rectangle's size";
  EXPECT_EQ(c.displays[0].flags, 1u);
  EXPECT_EQ(c.displays[0].dpi, 1u) << "the least DPI";
  EXPECT_EQ(c.displays[1].dpi, std::nullopt) << "no DPI where the rig gives none";
  EXPECT_EQ(c.driver.screens[0].mounted_on, 1);
  EXPECT_EQ(c.double_click_width, 8);
  // The rig sets only width and time under "double_click"; the height keeps its default of 4.
  EXPECT_EQ(c.double_click_height, 4);
  EXPECT_EQ(c.double_click_time, 450u);
  EXPECT_EQ(c.files.at("C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"), "Frequency=100\r\n");
  EXPECT_EQ(rig.registry.at("HKLM\\SOFTWARE\\Norvik").at("PelmarRan"), "");
  EXPECT_EQ(rig.module, "C:\\Setup\\Pelmar.exe");
  EXPECT_EQ(rig.cwd, "C:\\Setup");
  EXPECT_EQ(rig.search_path, std::vector<std::string>{"C:\\Windows"});

  using Step = sim::UserStep;
  // The count is asserted before the steps are read, because the checks below index up to user[9].
  ASSERT_EQ(c.user.size(), 10u);
  EXPECT_EQ(c.user[0].on, Step::On::kPrompt);
  EXPECT_EQ(c.user[0].display, 1);
  EXPECT_EQ(c.user[0].after_ms, 1500);
  EXPECT_EQ(c.user[0].action, Step::Action::kTouch);
  EXPECT_TRUE(c.user[0].touch_mounted);
  // An object in place of "mounted" names the screen and the spot itself: its "at" pair lands in
  // touch_u and touch_v, and the whole number 1 is read as 1.0.
  EXPECT_FALSE(c.user[1].touch_mounted);
  EXPECT_EQ(c.user[1].after_ms, 500) << "the default delay";
  EXPECT_DOUBLE_EQ(c.user[1].touch_u, 0.25);
  EXPECT_DOUBLE_EQ(c.user[1].touch_v, 1.0);
  EXPECT_EQ(c.user[2].template_id, 102);
  EXPECT_EQ(c.user[2].action, Step::Action::kClick);
  EXPECT_EQ(c.user[2].control, 1011);
  EXPECT_EQ(c.user[3].action, Step::Action::kSelect);
  EXPECT_EQ(c.user[3].index, 2);
  EXPECT_EQ(c.user[4].action, Step::Action::kType);
  EXPECT_EQ(c.user[4].text, "0FA0");
  EXPECT_EQ(c.user[5].action, Step::Action::kKey);
  EXPECT_EQ(c.user[5].key, Step::Key::kEscape);
  EXPECT_EQ(c.user[6].on, Step::On::kMessageBox);
  EXPECT_EQ(c.user[6].action, Step::Action::kPress);
  EXPECT_EQ(c.user[7].action, Step::Action::kClickAt);
  EXPECT_EQ(c.user[7].at, (ui::Point{-5, 7}));
  EXPECT_EQ(c.user[8].action, Step::Action::kWait);
  // The last step has nothing but "on". A step without an action is a wait, just like the one
  // before it that says so.
  EXPECT_EQ(c.user[9].action, Step::Action::kWait);
}

TEST(RigLoader, AnEmptyRigIsOneDisplayAndADriverWithoutScreens) {
  const Rig rig = RigLoader::FromText("{}");
  ASSERT_EQ(rig.computer.displays.size(), 1u);
  EXPECT_EQ(rig.computer.displays[0].rect, (ui::Rect{0, 0, 1024, 768}));
  EXPECT_EQ(rig.computer.displays[0].flags, 1u);
  EXPECT_TRUE(rig.computer.driver.screens.empty());
  EXPECT_EQ(rig.computer.program_files, "C:\\Program Files");
}

// Only a key given twice in one object is refused: the same key in sibling or nested objects is
// each object's own.
TEST(RigLoader, TheSameKeyInDifferentObjectsIsNoDuplicate) {
  // A check that kept a single set of names for the whole text would already stop at the second
  // "_".
  const Rig rig = RigLoader::FromText(R"({
    "_": 1,
    "displays": [{"_": 2, "device": "D", "rect": [0, 0, 8, 8], "flags": 1},
                 {"_": 3, "device": "E", "rect": [8, 0, 16, 8]}],
    "driver": {"screens": [{"beep": {"Function": 1}}, {"beep": {"Function": 2}}]}})");
  ASSERT_EQ(rig.computer.displays.size(), 2u);
  EXPECT_EQ(rig.computer.displays[1].device, "E");
  ASSERT_EQ(rig.computer.driver.screens.size(), 2u);
  EXPECT_EQ(rig.computer.driver.screens[1].beep.Function, 2);
}

// "." and ".." in a rig's path are read as Windows reads them: a file lands where Windows would
// put it, and the run shows the path Windows would show.
TEST(RigLoader, APathWithDotDotIsTheFullPathWindowsMakesOfIt) {
  // Each pair is a path as written and its full form. ".." at the root stays at the root, "//"
  // becomes one backslash, and "..b" is an ordinary folder name that must survive.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\a\\..\\b.txt", "C:\\b.txt"},
      {"C:\\..\\..\\b.txt", "C:\\b.txt"},
      {"C:\\a\\.\\b\\..\\c.txt", "C:\\a\\c.txt"},
      {"C:\\a//b.txt", "C:\\a\\b.txt"},
      {"C:\\a\\..b\\c.txt", "C:\\a\\..b\\c.txt"},
      {"C:\\Program Files\\HalvoTouchWorks\\..\\HalvoTouchWorks\\TOUCHCFG.TXT",
       "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"}};
  for (const auto& [path, full] : cases) {
    // The module path climbs out of the file's own name: "C:\a\..\b.txt\..\Pelmar.exe" must become
    // "C:\Pelmar.exe", beside the file.
    Rig rig = RigLoader::FromJson({{"files", {{path, "Frequency=880\r\n"}}},
                                   {"module", std::string(path) + "\\..\\Pelmar.exe"}});
    EXPECT_EQ(rig.module, common::JoinPath(common::FolderOf(full), "Pelmar.exe")) << path;
    // A new folder for each case keeps files of earlier cases out of ListFiles. It is declared
    // before the computer, so it is destroyed after it.
    TemporaryFolder disk;
    rig.computer.disk_root = disk.path();
    sim::Computer computer(rig.computer);
    EXPECT_EQ(computer.files().ListFiles(), std::vector<std::string>{full}) << path;
    std::unique_ptr<platform::InputFile> file = computer.platform().files.OpenForReading(full);
    ASSERT_TRUE(file) << path;
    std::array<char, 64> content{};
    // The string takes its length from Read's result, as the buffer has no terminator of its own
    // to rely on. The 15 bytes fit well within the 64.
    EXPECT_EQ(std::string(content.data(), file->Read(content.data(), content.size())),
              "Frequency=880\r\n")
        << path;
  }
}

TEST(RigLoader, ANullProgramFilesFolderCannotBeResolved) {
  // Null is not the same as a missing key: without the key the folder is "C:\Program Files", with
  // null the optional is empty.
  EXPECT_FALSE(RigLoader::FromText(R"({"program_files": null})").computer.program_files);
}

TEST(RigLoader, SyntaxErrorsGiveTheByteOffset) {
  try {
    // Counted from 0, the inner brace is byte 11 and the stray comma is byte 12, the offset
    // expected below.
    RigLoader::FromText("{\"driver\": {,}}");
    FAIL() << "accepted";
  } catch (const sim::RigError& error) {
    EXPECT_EQ(error.path, "");
    EXPECT_NE(error.why.find("invalid JSON at byte offset 12"), std::string::npos) << error.why;
  }
}

}  // namespace
}  // namespace touchrig
