#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "loader/display/DisplayTable.h"
#include "sim/driver/ByteEscapedUtf8.h"
#include "tools/touchrig/ResultJson.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace touchrig {
namespace {

// A rig's displays and prompt entries drive the touch prompt; its events reach the result.
TEST(ResultJson, RecordsEveryPromptWithItsDisplayResultAndPoint) {
  Rig rig = RigLoader::FromText(R"({
    "displays": [
      { "device": "\\\\.\\DISPLAY1", "rect": [0, 0, 1024, 768], "flags": 1 },
      { "device": "\\\\.\\DISPLAY2", "rect": [-1280, 0, 0, 1024] }
    ],
    "driver": { "screens": [ { "mounted_on": 1,
                               "boundary": { "MinX": -1280, "MaxX": -1, "MinY": 0, "MaxY": 1023 } } ] },
    "user": [
      { "on": "prompt", "display": 1, "touch": "mounted", "after_ms": 1500 },
      { "on": "prompt", "display": 0, "key": "escape" }
    ]
  })");
  TemporaryFolder disk;
  rig.computer.disk_root = disk.path();
  sim::Computer computer(rig.computer);
  loader::DisplayStore store;
  loader::DisplayTable displays(computer.platform(), store);
  // The user waits for display 1's prompt; display 0's gets nothing and times out.
  EXPECT_EQ(displays.PromptOnDisplay(0), -1);
  EXPECT_EQ(displays.PromptOnDisplay(1), 0);
  EXPECT_EQ(displays.PromptOnDisplay(0), -2);

  const nlohmann::ordered_json events =
      ResultJson::Build(computer, RunOutcome{0, std::nullopt, computer.clock().Now()})["events"];
  std::vector<nlohmann::ordered_json> prompts;
  for (const auto& event : events) {
    if (event["what"] == "prompt" || event["what"] == "prompt_end") prompts.push_back(event);
  }
  ASSERT_EQ(prompts.size(), 6u);
  EXPECT_EQ(prompts[0], (nlohmann::ordered_json{{"t", 0}, {"what", "prompt"}, {"display", 0}}));
  EXPECT_EQ(prompts[1], (nlohmann::ordered_json{
                            {"t", 10100}, {"what", "prompt_end"}, {"display", 0}, {"result", -1}}));
  EXPECT_EQ(prompts[2]["display"], 1);
  // The screen's centre, -640.5 and 511.5 cut toward zero, less the prompt's corner and frame;
  // and the same press on the desktop.
  EXPECT_EQ(prompts[3], (nlohmann::ordered_json{{"t", 11600},
                                                {"what", "prompt_end"},
                                                {"display", 1},
                                                {"result", 0},
                                                {"point", {-640 + 1280 - 3, 511 - 3}},
                                                {"desktop_point", {-640, 511}}}));
  EXPECT_EQ(prompts[5]["result"], -2);
}

// What a run leaves may hold the site's bytes that are not UTF-8: the result keeps them as the
// rig does, escaped, and a reader gets them back.
TEST(ResultJson, KeepsBytesThatAreNotUtf8AsTheRigsEscapes) {
  Rig rig = RigLoader::FromText(R"({
    "files": { "C:\\Caf\uf7e9\\TOUCHCFG.TXT": "" },
    "registry": { "HKLM\\SOFTWARE\\Caf\uf7e9": { "Nom\uf7e9": "Ren\uf7e9" } }
  })");
  TemporaryFolder disk;
  rig.computer.disk_root = disk.path();
  sim::Computer computer(rig.computer);
  sim::Event shown;
  shown.what = "list";
  shown.text = "r\xE9glage";
  shown.lines = std::vector<std::string>{"Ren\xE9", "plain"};
  computer.events().Record(shown);

  std::ostringstream out;
  ResultJson::Write(out, computer, RunOutcome{0, std::nullopt, computer.clock().Now()});
  const std::string text = out.str();
  EXPECT_NE(text.find(R"("C:\\Caf\uf7e9\\TOUCHCFG.TXT")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("HKLM\\SOFTWARE\\Caf\uf7e9": {)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("Nom\uf7e9": "Ren\uf7e9")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("text":"r\uf7e9glage","lines":["Ren\uf7e9","plain"])"), std::string::npos)
      << text;
  const nlohmann::json result = nlohmann::json::parse(text);
  EXPECT_EQ(sim::ByteEscapedUtf8::Decode(result["events"].back()["lines"][0].get<std::string>()),
            "Ren\xE9");
}

}  // namespace
}  // namespace touchrig
