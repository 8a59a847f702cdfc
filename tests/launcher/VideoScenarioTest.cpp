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

// Without a usable Program Files folder there is no driver folder: no Windows folder stands in
// for it, and no "\HalvoTouchWorks" of the current drive either. Only the Pelmar beside video
// runs, in video's own current directory.
TEST(VideoScenario, WithoutAUsableProgramFilesFolderOnlyThePelmarBesideItRuns) {
  const std::vector<std::string> decoys = {"C:\\Windows\\HalvoTouchWorks\\Pelmar.exe",
                                           "C:\\HalvoTouchWorks\\Pelmar.exe"};
  for (const json& programFiles : {json(nullptr), json("C:\\" + std::string(257, 'p'))}) {
    for (const bool besideVideo : {false, true}) {
      SCOPED_TRACE(programFiles.dump() + (besideVideo ? " beside" : " elsewhere"));
      json rig = BaseRig();
      rig["program_files"] = programFiles;
      rig["module"] = "C:\\Tools\\Video.exe";
      rig["cwd"] = "C:\\Users";
      rig["files"]["C:\\Users\\x.txt"] = "";
      rig["programs"] = json::object();
      for (const std::string& decoy : decoys) rig["programs"][decoy] = "pelmar";
      if (besideVideo) rig["programs"]["C:\\Tools\\Pelmar.exe"] = "pelmar";
      RigScenario s(Kind::kVideo, rig);
      s.Run();
      EXPECT_EQ(s.Outcome().exit_code, 0);
      if (!besideVideo) {
        EXPECT_TRUE(s.StartedCommandLines().empty());
        continue;
      }
      ASSERT_EQ(s.StartedCommandLines(), std::vector<std::string>{"\"C:\\Tools\\Pelmar.exe\""});
      EXPECT_EQ(s.Events("start")[0].cwd, "C:\\Users") << "the current directory stays";
    }
  }
}

// The base may have 239 characters, so that "<base>\HalvoTouchWorks" fits 256 bytes; a longer one
// gives no driver folder at all.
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
    EXPECT_EQ(s.StartedCommandLines().size(), length == 239 ? 1u : 0u) << length;
    if (length == 239) {
      EXPECT_EQ(s.Events("start")[0].cwd, base + "\\HalvoTouchWorks");
    }
  }
}

}  // namespace
}  // namespace launcher
