/*
 * Follows rigs from a single site check to the finished report: SiteCheck::Of runs one rig,
 * FleetReport::CheckAll runs a list, Result turns the checks into JSON, and ReportPage::Html
 * builds the page from that JSON and the pictures. The rigs are stored ones or are written into a
 * temporary folder for one test. The parallel and summary tests take their expected values from
 * other checks, not from constants. Text packing is tested apart, against exact bytes, and the
 * command test covers exit codes and written files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/touchrig/FleetReport.h"
#include "tools/touchrig/PackedText.h"
#include "tools/touchrig/ReportPage.h"
#include "tools/touchrig/TemporaryFolder.h"
#include "tools/touchrig/TouchrigCommand.h"

namespace {

using touchrig::FleetReport;
using touchrig::SiteCheck;
using Json = nlohmann::ordered_json;

const std::string kConfig = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";

std::string Rig(const std::string& name) { return std::string(SUITE_RIGS_DIR) + "/" + name; }

// The demo rig with its configuration file given a line more.
std::string DemoWithLine(const std::filesystem::path& folder, const std::string& line) {
  std::ifstream demo(SUITE_DEMO_RIG);
  Json rig = Json::parse(demo);
  // The demo rig must already hold kConfig: operator[] makes a null for a missing key, and
  // get<std::string>() throws on it. Its text must also end in a line break for the new line to
  // stand alone.
  rig["files"][kConfig] = rig["files"][kConfig].get<std::string>() + line + "\r\n";
  const std::string path = (folder / "lint.json").string();
  // The unnamed stream closes at the end of this statement, so the file is complete before a
  // caller reads it.
  std::ofstream(path) << rig.dump();
  return path;
}

std::set<std::string> Outcomes(const SiteCheck& site) {
  std::set<std::string> outcomes;
  // The cast needs the outcomes to be numbered from 0 without gaps, in the order of kKeys.
  for (size_t k = 0; k < SiteCheck::kOutcomes; ++k) {
    if (site.Has(static_cast<SiteCheck::Outcome>(k))) outcomes.insert(SiteCheck::kKeys[k]);
  }
  return outcomes;
}

struct OutcomeCase {
  std::string name;
  std::string rig;  // under rigs/, or "lint" and "unusable" for rigs written here
  std::set<std::string> outcomes;
};

// gtest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class SiteOutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(SiteOutcomeTest, TellsEachOutcomeWithItsFindings) {
  const OutcomeCase& c = GetParam();
  touchrig::TemporaryFolder folder;
  // For "lint" and "unusable" this path is only a placeholder, replaced below before it is read.
  std::string rig = Rig(c.rig);
  // The demo alone gives only "aligned", so the lint outcome rests on this one line. Correcting
  // its spelling could take the finding away.
  if (c.rig == "lint") rig = DemoWithLine(folder.path(), "Beeper Functon=1");
  if (c.rig == "unusable") {
    rig = (folder.path() / "unusable.json").string();
    // Valid JSON with a number where a rig lists its displays, so the refusal is for content, not
    // syntax.
    std::ofstream(rig) << R"({"displays": 5})";
  }
  const SiteCheck site = SiteCheck::Of(rig);
  EXPECT_EQ(Outcomes(site), c.outcomes);
  // Every outcome but a clean one says why.
  EXPECT_EQ(site.findings.empty(), c.outcomes == std::set<std::string>{"aligned"});
  // Drift and driver faults still leave a picture; only an unusable rig has none.
  EXPECT_EQ(site.picture.empty(), c.outcomes.contains("unusable"));
}

// Outcomes can overlap: DriverFaults expects three at once, "aligned" among them. The lambda puts
// each name into the test's name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sites, SiteOutcomeTest,
    testing::Values(OutcomeCase{"Aligned", "demo.json", {"aligned"}},
                    OutcomeCase{"TwoDisplays", "two-displays.json", {"aligned"}},
                    OutcomeCase{
                        "DriverFaults", "driver-faults.json", {"aligned", "driver_fault", "drift"}},
                    OutcomeCase{"LintWarnings", "lint", {"aligned", "lint"}},
                    OutcomeCase{"Unusable", "unusable", {"unusable"}}),
    [](const testing::TestParamInfo<OutcomeCase>& param) { return param.param.name; });

TEST(FleetReportTest, SitesRunInParallelAsAlone) {
  const SiteCheck alone = SiteCheck::Of(Rig("driver-faults.json"));
  const std::vector<std::string> rigs = {Rig("driver-faults.json"), Rig("demo.json"),
                                         Rig("driver-faults.json"), Rig("two-displays.json")};
  const std::vector<SiteCheck> sites = FleetReport::CheckAll(rigs, nullptr);
  ASSERT_EQ(sites.size(), rigs.size());
  // Results keep the order of the input, whichever site finishes first.
  for (size_t i = 0; i < rigs.size(); ++i) EXPECT_EQ(sites[i].rig, rigs[i]);
  // These are the two copies of driver-faults.json. State shared between runs would make them
  // differ from the lone run.
  for (const size_t i : {0u, 2u}) {
    EXPECT_EQ(sites[i].findings, alone.findings);
    EXPECT_EQ(sites[i].picture, alone.picture);
  }
}

TEST(FleetReportTest, SummaryCountsTheSites) {
  const std::vector<SiteCheck> sites = FleetReport::CheckAll(
      {Rig("demo.json"), Rig("driver-faults.json"), Rig("two-displays.json")}, nullptr);
  const Json result = FleetReport::Result(sites);
  ASSERT_EQ(result["sites"].size(), sites.size());
  size_t screens = 0;
  for (size_t k = 0; k < SiteCheck::kOutcomes; ++k) {
    size_t count = 0;
    // A site adds one to each outcome it has, so the counts can exceed the number of sites: these
    // three rigs give aligned 3, driver_fault 1 and drift 1.
    for (const SiteCheck& site : sites) count += site.Has(static_cast<SiteCheck::Outcome>(k));
    // The result is const, so operator[] cannot add a missing key: an outcome no site has must
    // still be listed, with 0.
    EXPECT_EQ(result["summary"]["outcomes"][SiteCheck::kKeys[k]], count) << SiteCheck::kKeys[k];
  }
  for (const SiteCheck& site : sites) screens += site.screens.size();
  size_t counted = 0;
  for (const Json& kind : result["summary"]["screens"]) counted += kind["count"].get<size_t>();
  EXPECT_EQ(counted, screens);
}

// Rig texts stay data inside the page's script elements.
TEST(ReportPageTest, ScriptJsonCannotEndItsScript) {
  const Json hostile = {{"rig", "x</script><img src=x onerror=alert(1)>"},
                        {"note", "<!--<script>"},
                        {"quotes", "\"'\\</SCRIPT>"}};
  const std::string text = touchrig::ReportPage::ScriptJson(hostile);
  EXPECT_EQ(text.find("</"), std::string::npos) << text;
  // After "<!--<script>" an HTML parser no longer ends the element at the next "</script>", so
  // this opening matters as much as the closing tag.
  EXPECT_EQ(text.find("<!"), std::string::npos) << text;
  // The escapes must be JSON's own, so that parsing gives back the same text.
  EXPECT_EQ(Json::parse(text), hostile);
}

TEST(ReportPageTest, PageHoldsOnlyItsOwnScript) {
  touchrig::TemporaryFolder folder;
  const std::string rig = DemoWithLine(folder.path(), "</script><script>alert(1)</script>=1");
  const std::vector<SiteCheck> sites = FleetReport::CheckAll({rig}, nullptr);
  const std::string html =
      touchrig::ReportPage::Html(FleetReport::Result(sites), {sites[0].picture});
  // Shows that the markup reached the findings unescaped; without it the counts below would have
  // nothing to prove.
  ASSERT_NE(sites[0].findings.front().find("</script>"), std::string::npos);
  size_t scripts = 0;
  // The slash keeps "</script" from matching here, so openings and endings are counted separately.
  for (size_t at = html.find("<script"); at != std::string::npos;
       at = html.find("<script", at + 1)) {
    ++scripts;
  }
  size_t ends = 0;
  for (size_t at = html.find("</script"); at != std::string::npos;
       at = html.find("</script", at + 1)) {
    ++ends;
  }
  // The data, the program and one group of pictures, each ended once.
  EXPECT_EQ(scripts, 3u);
  EXPECT_EQ(ends, scripts);
  EXPECT_EQ(html.find("://"), std::string::npos);
}

// The lengths cover both paddings and none. In the last case FF 00 80 splits into the six-bit
// values 63, 48, 2 and 0, giving "/wCA"; its explicit length keeps the zero byte.
TEST(PackedTextTest, Base64) {
  for (const auto& [text, encoded] :
       std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                        {"M", "TQ=="},
                                                        {"Ma", "TWE="},
                                                        {"Man", "TWFu"},
                                                        {std::string("\xff\x00\x80", 3), "/wCA"}}) {
    EXPECT_EQ(touchrig::PackedText::Base64(std::string_view(text.data(), text.size())), encoded);
  }
}

// A fixed-code block: the header bits, each literal's code, a repeat as length and distance.
TEST(PackedTextTest, DeflateWritesFixedCodes) {
  // Three header bits and the seven-bit end code make 10 bits, hence two bytes.
  EXPECT_EQ(touchrig::PackedText::Deflate(""), std::string("\x03\x00", 2));
  // "aaaa": literal 'a', then length 3 at distance 1.
  EXPECT_EQ(touchrig::PackedText::Deflate("aaaa"), std::string("\x4b\x04\x02\x00", 4));
  // Repeats make it small.
  std::string svg;
  for (int i = 0; i < 200; ++i) svg += "<text x=\"" + std::to_string(i) + "\" font-size=\"12\"/>";
  EXPECT_LT(touchrig::PackedText::Deflate(svg).size(), svg.size() / 4);
}

TEST(FleetReportTest, CommandWritesPageAndResult) {
  touchrig::TemporaryFolder folder;
  const std::string html = (folder.path() / "fleet.html").string();
  const std::string json = (folder.path() / "fleet.json").string();
  std::ostringstream out, err;
  // One site with findings decides the exit code, though the demo beside it is clean.
  EXPECT_EQ(touchrig::TouchrigCommand::Run({"report", SUITE_DEMO_RIG, Rig("driver-faults.json"),
                                            "--html", html, "--result", json},
                                           out, err),
            FleetReport::kFindings)
      << err.str();
  std::ifstream result(json);
  const Json written = Json::parse(result);
  EXPECT_EQ(written["summary"]["sites"], 2);
  EXPECT_EQ(written["summary"]["outcomes"]["driver_fault"], 1);
  EXPECT_TRUE(std::filesystem::file_size(html) > 0);
  EXPECT_NE(out.str().find("2 sites"), std::string::npos) << out.str();

  // Alone, the clean site exits 0; refusals are 2 before any site runs.
  EXPECT_EQ(touchrig::TouchrigCommand::Run({"report", SUITE_DEMO_RIG, "--html", html}, out, err),
            FleetReport::kAllAligned);
  // In order: no page asked for, no rig, page and result on one path, a page in a folder that does
  // not exist, and --logons given to report.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"report", SUITE_DEMO_RIG},
           {"report", "--html", html},
           {"report", SUITE_DEMO_RIG, "--html", html, "--result", html},
           {"report", SUITE_DEMO_RIG, "--html", (folder.path() / "none" / "x.html").string()},
           {"report", SUITE_DEMO_RIG, "--html", html, "--logons", "2"}}) {
    // A fresh stream for each case, so an earlier message cannot pass for this one.
    std::ostringstream refusal;
    EXPECT_EQ(touchrig::TouchrigCommand::Run(args, out, refusal), FleetReport::kUnusable)
        << args.back();
    EXPECT_FALSE(refusal.str().empty());
  }
}

}  // namespace
