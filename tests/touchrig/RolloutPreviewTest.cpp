#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/touchrig/RolloutPreview.h"
#include "tools/touchrig/TemporaryFolder.h"
#include "tools/touchrig/TouchrigCommand.h"

namespace {

using touchrig::RolloutPreview;

// The demo site's own file: a 15-inch USB screen reads 15USB_*.
std::string DemoConfig() {
  std::ifstream rig(SUITE_DEMO_RIG);
  const nlohmann::json json = nlohmann::json::parse(rig);
  return json["files"]["C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"];
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Listed(const RolloutPreview::Site& site) {
  std::string text = site.error;
  for (const auto& c : site.changes) {
    text += std::to_string(c.screen) + " " + c.field + " " + c.before.dump() + " -> " +
            c.after.dump() + "\n";
  }
  for (const std::string& harm : site.harms) text += "! " + harm + "\n";
  return text;
}

struct PreviewCase {
  std::string name;
  std::string from;  // replaced in the site's file to make the new one
  std::string to;
  std::string change;  // a line of Listed(), "" for none
  std::string harm;    // a piece of a harm, "" for none
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class PreviewSiteTest : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewSiteTest, ReportsChangesAndHarms) {
  const PreviewCase& c = GetParam();
  const RolloutPreview preview(Replaced(DemoConfig(), c.from, c.to));
  const RolloutPreview::Site site = preview.PreviewSite(SUITE_DEMO_RIG);
  const std::string listed = Listed(site);
  EXPECT_EQ(site.error, "");
  if (c.change.empty()) {
    EXPECT_TRUE(site.changes.empty()) << listed;
  } else {
    EXPECT_NE(listed.find(c.change + "\n"), std::string::npos) << listed;
  }
  if (c.harm.empty()) {
    EXPECT_TRUE(site.harms.empty()) << listed;
  } else {
    EXPECT_NE(listed.find("! " + c.harm), std::string::npos) << listed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreviewSiteTest,
    testing::Values(PreviewCase{"SameFile", "", "", "", ""},
                    PreviewCase{"Frequency", "Frequency=1000", "Frequency=800",
                                "0 beep.Frequency 1000 -> 800", ""},
                    PreviewCase{"ScaleChanged", "15USB_HALVODX=0FA0", "15USB_HALVODX=0F00",
                                "0 calibration.HalvoDx 4000 -> 3840", ""},
                    PreviewCase{"ScaleZero", "15USB_HALVODY=0F80", "15USB_HALVODY=0",
                                "0 calibration.HalvoDy 3968 -> 0", "screen 0: HalvoDy becomes 0"},
                    PreviewCase{"ScaleNegative", "15USB_HALVODX=0FA0", "15USB_HALVODX=-1",
                                "0 calibration.HalvoDx 4000 -> -1", "screen 0: HalvoDx becomes -1"},
                    PreviewCase{"ScaleTiny", "15USB_HALVODX=0FA0", "15USB_HALVODX=FF",
                                "0 calibration.HalvoDx 4000 -> 255",
                                "screen 0: HalvoDx becomes tiny: 255"},
                    PreviewCase{"ScaleJustNotTiny", "15USB_HALVODX=0FA0", "15USB_HALVODX=100",
                                "0 calibration.HalvoDx 4000 -> 256", ""},
                    PreviewCase{"ScreensKeysMissing", "15USB_OFFSETY=0038", "15USB_OFFSETZ=0038",
                                "0 calibration.OffsetY 56 -> 58",
                                "screen 0: the file does not set 15USB_OFFSETY"},
                    PreviewCase{"OnlyAComment", "; calibration", "; the calibration", "",
                                "nothing changes, although the file does"}));

TEST(RolloutPreviewTest, SitesRunInParallelAsAlone) {
  const RolloutPreview preview(Replaced(DemoConfig(), "Frequency=1000", "Frequency=900"));
  const std::string alone = Listed(preview.PreviewSite(SUITE_DEMO_RIG));
  const std::vector<RolloutPreview::Site> sites =
      preview.PreviewAll(std::vector<std::string>(16, SUITE_DEMO_RIG), nullptr);
  ASSERT_EQ(sites.size(), 16u);
  for (const auto& site : sites) EXPECT_EQ(Listed(site), alone);
}

TEST(RolloutPreviewTest, CommandPrintsATableAndWritesJson) {
  touchrig::TemporaryFolder folder;
  const std::string config = (folder.path() / "NEW.TXT").string();
  const std::string result = (folder.path() / "out.json").string();
  std::ofstream(config, std::ios::binary)
      << Replaced(DemoConfig(), "15USB_HALVODX=0FA0", "15USB_HALVODX=0");
  std::ostringstream out, err;
  EXPECT_EQ(touchrig::TouchrigCommand::Run(
                {"preview", "--config", config, "--result", result, SUITE_DEMO_RIG}, out, err),
            RolloutPreview::kHarmful);
  EXPECT_NE(out.str().find("calibration.HalvoDx       4000 -> 0"), std::string::npos) << out.str();
  EXPECT_NE(err.str().find("preview: 1/1 sites"), std::string::npos) << err.str();
  std::ifstream file(result);
  const nlohmann::json json = nlohmann::json::parse(file);
  EXPECT_EQ(json["sites"][0]["changes"][0]["new"], 0);
  EXPECT_EQ(json["sites"][0]["warnings"][0], "screen 0: HalvoDx becomes 0");

  std::ostringstream none;
  EXPECT_EQ(touchrig::TouchrigCommand::Run({"preview", "--config", config}, none, none),
            RolloutPreview::kUnusable);
}

}  // namespace
