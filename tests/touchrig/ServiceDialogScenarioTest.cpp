// Pelmar's service dialogs opened from the main dialog in debug mode, as rig scenarios.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "loader/resources/resource.h"
#include "tests/touchrig/RigScenario.h"
#include "tools/touchrig/ResultJson.h"

namespace touchrig {
namespace {

using nlohmann::json;
using testing_support::RigScenario;

const json kPrimary = {{"device", "\\\\.\\DISPLAY1"}, {"rect", {0, 0, 1024, 768}}, {"flags", 1}};
const json kLeft = {{"device", "\\\\.\\DISPLAY2"}, {"rect", {-1280, 0, 0, 1024}}};
// The two screens have different calibration values, OffsetX 100 here and 110 below, so a value
// written to the wrong screen shows.
const json kUsbFifteen = {{"diagnostics", 1},
                          {"size_answer", {48, 36}},
                          {"calibration", {{"HalvoDx", 4000}, {"OffsetX", 100}}}};
const json kSerialTwelve = {{"diagnostics", 2},
                            {"size_answer", {39, 30}},
                            {"calibration", {{"HalvoDx", 4100}, {"OffsetX", 110}}}};

// Builds one step of the scripted user, tied to a dialog by its template. The action becomes the
// key: "select" with {IDC_SCREEN_LIST, 1} gives "select": [IDC_SCREEN_LIST, 1].
json On(int templateId, const char* action, json value) {
  return {{"on", "dialog"}, {"template", templateId}, {action, std::move(value)}};
}

// Filters the events of the finished result JSON, so rig.Run() must come first. Without a match it
// returns an empty array, never null.
json Events(RigScenario& rig, const std::string& what) {
  const json result = ResultJson::Build(rig.Computer(), rig.Outcome());
  json found = json::array();
  for (const json& event : result["events"]) {
    if (event["what"] == what) found.push_back(event);
  }
  return found;
}

TEST(ServiceDialogScenario, ReportFromTheMainDialogShowsTwoDisplaysAndTwoScreens) {
  // The steps follow the dialogs as they nest: open the report, close it with OK, then leave the
  // main dialog with Escape.
  RigScenario rig(
      sim::ProgramSetup::Kind::kPelmar,
      {{"displays", {kPrimary, kLeft}},
       {"driver", {{"screens", {kUsbFifteen, kSerialTwelve}}}},
       {"user",
        {On(IDD_PELMAR_DIALOG, "click", IDC_ENVIRONMENT_BUTTON),
         On(IDD_ENVIRONMENT, "click", ui::kIdOk), On(IDD_PELMAR_DIALOG, "key", "escape")}}},
      "DEBUG");
  EXPECT_EQ(rig.Run().stalled, std::nullopt);

  const json lists = Events(rig, "list");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]["template"], IDD_ENVIRONMENT);
  EXPECT_EQ(lists[0]["control"], IDC_ENVIRONMENT_LIST);
  const std::vector<std::string> lines = lists[0]["lines"];
  // The checks below use fixed line numbers, so the count is asserted first. A line added to the
  // report moves them.
  ASSERT_EQ(lines.size(), 37u);
  EXPECT_EQ(lines[15], " X Axis Consumption           :  55.555558%");
  // The screens are reported in the rig's order, their hardware lines seven apart.
  EXPECT_EQ(lines[24], "Hardware : 15\" USB");
  EXPECT_EQ(lines[31], "Hardware : 12\" RS-232");
  // The report's dialog came up over the main dialog and went again before it ended.
  const json dialogs = Events(rig, "dialog");
  // dialogs[0] is the main dialog, which opens first, and dialogs[1] is the report.
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1]["caption"], "Touch Environment Information");
}

// Try! changes the driver, not the main dialog's table: its next load writes the screen's
// offset as the main dialog read it at the start.
TEST(ServiceDialogScenario, TryReachesTheDriverButNotTheMainDialogsTable) {
  struct Case {
    bool loadAfterwards;
    int offsetX;
  };
  // Without a load the tried -200 stays in the driver, even though the dialog is left with Escape.
  // With a load the main dialog writes back 110, the value from the rig.
  for (const Case& c : {Case{false, -200}, Case{true, 110}}) {
    json user = {On(IDD_PELMAR_DIALOG, "click", IDC_ALIGNMENT_BUTTON),
                 On(IDD_VIDEO_ALIGNMENT, "select", {IDC_SCREEN_LIST, 1}),
                 On(IDD_VIDEO_ALIGNMENT, "type", {IDC_OFFSET_X_EDIT, "-200"}),
                 On(IDD_VIDEO_ALIGNMENT, "click", IDC_TRY_BUTTON),
                 On(IDD_VIDEO_ALIGNMENT, "key", "escape")};
    // The load has to come after the Escape that closes the alignment dialog and before the one
    // that ends the main dialog.
    if (c.loadAfterwards) user.push_back(On(IDD_PELMAR_DIALOG, "click", IDC_LOAD_BUTTON));
    user.push_back(On(IDD_PELMAR_DIALOG, "key", "escape"));
    RigScenario rig(sim::ProgramSetup::Kind::kPelmar,
                    {{"displays", {kPrimary}},
                     {"driver", {{"screens", {kUsbFifteen, kSerialTwelve}}}},
                     {"user", user}},
                    "DEBUG");
    EXPECT_EQ(rig.Run().stalled, std::nullopt);
    const json result = ResultJson::Build(rig.Computer(), rig.Outcome());
    EXPECT_EQ(result["screens"][1]["calibration"]["OffsetX"], c.offsetX) << c.loadAfterwards;
    // The first screen was not selected and keeps 100 either way: a load writes the same value it
    // started with.
    EXPECT_EQ(result["screens"][0]["calibration"]["OffsetX"], 100) << c.loadAfterwards;
  }
}

}  // namespace
}  // namespace touchrig
