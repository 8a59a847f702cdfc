// video on simulated computers: where it finds Pelmar, the folder Pelmar runs in, and that it
// never waits.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/touchrig/RigScenario.h"

namespace launcher {
namespace {

using nlohmann::json;
using testing_support::RigScenario;
using Kind = sim::ProgramSetup::Kind;

constexpr char kDriverFolder[] = "C:\\Program Files\\HalvoTouchWorks";
constexpr char kPelmar[] = "\"C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe\"";

// video and Pelmar in the driver's folder, one touch screen.
json BaseRig() {
  return json::parse(R"({
    "driver": { "screens": [ { "diagnostics": 1, "size_answer": [48, 36], "mounted_on": 0 } ] },
    "programs": { "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe": "pelmar" }
  })");
}

TEST(VideoScenario, StartsPelmarWithoutArgumentsInTheDriverFolderAndEndsFirst) {
  for (const char* args : {"", "DEBUG CONFIG=C:\\x.txt"}) {
    RigScenario s(Kind::kVideo, BaseRig(), args);
    s.Run();
    EXPECT_EQ(s.Outcome().exit_code, 0);
    ASSERT_EQ(s.StartedCommandLines(), std::vector<std::string>{kPelmar}) << args;
    EXPECT_EQ(s.Events("start")[0].cwd, kDriverFolder);
    EXPECT_EQ(s.Events("start")[0].wait, false);
    // video has ended before Pelmar's dialog appears, and Pelmar loads on its own: no DEBUG.
    ASSERT_TRUE(s.FirstIndex("dialog"));
    EXPECT_LT(s.FirstIndex("exit", "Video.exe"), s.FirstIndex("dialog"));
    EXPECT_EQ(s.Events("dialog")[0].visible, std::vector<int>{1010}) << args;
  }
}

TEST(VideoScenario, EndsWithZeroWhenPelmarIsNowhere) {
  json rig = BaseRig();
  rig["programs"] = {{"C:\\Elsewhere\\Pelmar.exe", "pelmar"}};
  rig["path"] = {"C:\\Elsewhere"};
  RigScenario s(Kind::kVideo, rig);
  s.Run();
  EXPECT_EQ(s.Outcome().exit_code, 0);
  EXPECT_TRUE(s.StartedCommandLines().empty()) << "a copy along the search path is not run";
}

TEST(VideoScenario, NextToPelmarItFindsItWhateverTheCurrentDirectory) {
  json rig = BaseRig();
  rig["program_files"] = "C:\\Programs";  // the driver's folder is elsewhere and missing
  rig["module"] = "C:\\Program Files\\HalvoTouchWorks\\Video.exe";
  rig["cwd"] = "C:\\";
  RigScenario s(Kind::kVideo, rig);
  s.Run();
  ASSERT_EQ(s.StartedCommandLines(), std::vector<std::string>{kPelmar});
  EXPECT_EQ(s.Events("start")[0].cwd, "C:\\") << "the current directory stays";
}

TEST(VideoScenario, WithoutTheProgramFilesFolderTheWindowsFolderIsTheBase) {
  json rig = BaseRig();
  rig["program_files"] = nullptr;
  rig["module"] = "C:\\Tools\\Video.exe";
  rig["programs"] = {{"C:\\Windows\\HalvoTouchWorks\\Pelmar.exe", "pelmar"}};
  RigScenario s(Kind::kVideo, rig);
  s.Run();
  ASSERT_EQ(s.StartedCommandLines(),
            std::vector<std::string>{"\"C:\\Windows\\HalvoTouchWorks\\Pelmar.exe\""});
  EXPECT_EQ(s.Events("start")[0].cwd, "C:\\Windows\\HalvoTouchWorks");
}

// The base may have 239 characters, so that "<base>\HalvoTouchWorks" fits 256 bytes.
TEST(VideoScenario, AProgramFilesFolderTooLongForItsBufferIsNotUsed) {
  for (size_t length : {239u, 240u}) {
    json rig = BaseRig();
    const std::string base = "C:\\" + std::string(length - 3, 'p');
    rig["program_files"] = base;
    rig["module"] = "C:\\Tools\\Video.exe";
    rig["programs"] = {{base + "\\HalvoTouchWorks\\Pelmar.exe", "pelmar"},
                       {"C:\\Windows\\HalvoTouchWorks\\Pelmar.exe", "pelmar"}};
    RigScenario s(Kind::kVideo, rig);
    s.Run();
    ASSERT_EQ(s.StartedCommandLines().size(), 1u) << length;
    EXPECT_EQ(s.Events("start")[0].cwd,
              length == 239 ? base + "\\HalvoTouchWorks" : "C:\\Windows\\HalvoTouchWorks");
  }
}

}  // namespace
}  // namespace launcher
