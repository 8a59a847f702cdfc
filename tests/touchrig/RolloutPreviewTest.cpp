/*
 * Checks what a new TOUCHCFG.TXT would change at sites described by rigs, and which harms it would
 * bring. Most library tests edit the demo site's file with Replaced, run RolloutPreview on a rig
 * and search the text that Listed makes of the result. SiteFolder writes altered rigs and other
 * input files into a temporary folder. The command tests pass the same kinds of input through
 * TouchrigCommand::Run and look at the exit code, the two output streams and the result file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
  // The demo rig must hold both keys: the json is const, and its operator[] neither adds a missing
  // key nor has a defined result for one.
  return json["files"]["C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"];
}

// Replaces the first occurrence only. A text that lacks `from` fails the test and comes back
// unchanged, so a case cannot pass quietly on an edit that never happened. An empty `from` is
// found at 0 and, with an empty `to`, leaves the text as it is, which the SameFile case uses.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string ScreenName(const std::optional<size_t>& screen) {
  // The test is for presence, not for the value, so screen 0 gives "0". A change without a screen
  // belongs to Windows, such as the double-click time.
  return screen ? std::to_string(*screen) : "Windows";
}

// Puts a site's result into one text that tests can search and failures can print: the error
// first, then a line for each change, such as "0 beep.Frequency 1000 -> 800", then a line starting
// with "! " for each harm.
std::string Listed(const RolloutPreview::Site& site) {
  std::string text = site.error;
  for (const auto& c : site.changes) {
    text += ScreenName(c.screen) + " " + c.field + " " + c.before.dump() + " -> " + c.after.dump() +
            "\n";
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

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PreviewCase. A failing case is then shown by its name.
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class PreviewSiteTest : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewSiteTest, ReportsChangesAndHarms) {
  const PreviewCase& c = GetParam();
  const RolloutPreview preview(Replaced(DemoConfig(), c.from, c.to));
  const RolloutPreview::Site site = preview.PreviewSite(SUITE_DEMO_RIG);
  const std::string listed = Listed(site);
  EXPECT_EQ(site.error, "");
  // An empty expectation is the stricter one: the whole list must be empty. Otherwise the expected
  // line only has to be among those reported, and more may stand beside it.
  if (c.change.empty()) {
    EXPECT_TRUE(site.changes.empty()) << listed;
  } else {
    // The newline ties the match to the end of the line, so an expected "4000 -> 25" would not be
    // satisfied by "4000 -> 255".
    EXPECT_NE(listed.find(c.change + "\n"), std::string::npos) << listed;
  }
  if (c.harm.empty()) {
    EXPECT_TRUE(site.harms.empty()) << listed;
  } else {
    // The leading "! " ties the text to the start of a harm; what follows it in the line is left
    // open.
    EXPECT_NE(listed.find("! " + c.harm), std::string::npos) << listed;
  }
}

// The file's calibration values are hexadecimal: 0FA0 is 4000 and 0F00 is 3840, while Frequency is
// decimal. FF and 100 sit on either side of the limit for a tiny scale, 255 being reported and 256
// not. Renaming 15USB_OFFSETY leaves the screen without that key, so its offset goes from 56
// (0038) to 58, and the missing key is a harm of its own. SameFile and OnlyAComment both change no
// setting, but only the second differs as text and is told so.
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
                                "nothing changes, although the file does"},
                    PreviewCase{"OnlyTheDoubleClickTime", "Double Click Speed=450",
                                "Double Click Speed=400", "Windows double_click.time 450 -> 400",
                                ""},
                    PreviewCase{"OnlyTheDoubleClickArea", "Double Click Area=8",
                                "Double Click Area=6", "Windows double_click.height 8 -> 6", ""}));

// A rig made from the demo site's, changed by `edit`, in a folder of its own.
class SiteFolder {
 public:
  std::string Write(const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
    std::ifstream demo(SUITE_DEMO_RIG);
    // The demo rig is parsed anew on each call, so edits made for one site never reach the next.
    nlohmann::json rig = nlohmann::json::parse(demo);
    edit(rig);
    const std::string path = (folder_.path() / name).string();
    // The unnamed stream is closed at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary) << rig.dump(2);
    return path;
  }
  // Writes the string's bytes as they are, zero bytes included, which lets a test supply binary
  // files or rigs that do not load.
  std::string Text(const std::string& name, const std::string& text) const {
    const std::string path = (folder_.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Only builds a path and creates nothing, so it also serves for files that must be missing.
  // Without a name it gives the folder itself.
  std::string Path(const std::string& name = "") const { return (folder_.path() / name).string(); }

 private:
  touchrig::TemporaryFolder folder_;
};

// The key of the configuration file in the demo rig. JSON keys are compared exactly, so a lookup
// or erase with it does not touch an entry in another case.
constexpr char kDefaultPath[] = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";

// A variation of the demo site. Unlike in PreviewCase, each case here must name a harm, because an
// empty one would match any line that starts with "! ".
struct PlacementCase {
  std::string name;
  std::function<void(nlohmann::json&)> site;
  std::string change;  // a line of Listed(), "" for none
  std::string harm;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PreviewPlacementTest : public testing::TestWithParam<PlacementCase> {};

// The new file sets HalvoDx to 0; it must land where the site's Pelmar reads its file.
TEST_P(PreviewPlacementTest, PutsTheNewFileWherePelmarReads) {
  SiteFolder folder;
  const std::string rig = folder.Write("site.json", GetParam().site);
  // Zero is a value that shows up both as a change and as a harm. If the new file landed where
  // Pelmar does not read, HalvoDx would keep its old value and neither line would appear.
  const RolloutPreview preview(Replaced(DemoConfig(), "15USB_HALVODX=0FA0", "15USB_HALVODX=0"));
  const std::string listed = Listed(preview.PreviewSite(rig));
  if (!GetParam().change.empty()) {
    EXPECT_NE(listed.find(GetParam().change + "\n"), std::string::npos) << listed;
  }
  EXPECT_NE(listed.find("! " + GetParam().harm), std::string::npos) << listed;
}

// The value before the rollout tells which file was read: 4000 comes from the site's own file, and
// 3980 is what the screen has where no file sets it, as in NoOwnFile. With a null program files
// folder there is no place to read from, so no change is expected, only the harm.
INSTANTIATE_TEST_SUITE_P(
    Sites, PreviewPlacementTest,
    testing::Values(
        PlacementCase{"AnotherCopyElsewhere",
                      [](nlohmann::json& rig) {
                        // The original stays in place beside this copy. A preview that replaced
                        // the backup instead would leave 4000 in force.
                        rig["files"]["C:\\Backup\\TOUCHCFG.TXT"] =
                            rig["files"][kDefaultPath].get<std::string>();
                      },
                      "0 calibration.HalvoDx 4000 -> 0", "screen 0: HalvoDx becomes 0"},
        PlacementCase{"OwnFileInAnotherCase",
                      [](nlohmann::json& rig) {
                        // The text is copied before the original entry is erased below; the other
                        // order would leave nothing to copy.
                        rig["files"]["C:\\PROGRAM FILES\\halvotouchworks\\touchcfg.txt"] =
                            rig["files"][kDefaultPath].get<std::string>();
                        // Now the rig holds the file only under the other spelling, which must
                        // still be found, since Windows paths ignore case.
                        rig["files"].erase(kDefaultPath);
                      },
                      "0 calibration.HalvoDx 4000 -> 0", "screen 0: HalvoDx becomes 0"},
        PlacementCase{"NoOwnFile", [](nlohmann::json& rig) { rig["files"].erase(kDefaultPath); },
                      "0 calibration.HalvoDx 3980 -> 0", "screen 0: HalvoDx becomes 0"},
        PlacementCase{"OtherProgramFiles",
                      [](nlohmann::json& rig) {
                        // The file under C: remains as well, so a preview that kept to the default
                        // folder would change a file that Pelmar no longer reads.
                        rig["program_files"] = "D:\\Apps";
                        rig["files"]["D:\\Apps\\HalvoTouchWorks\\TOUCHCFG.TXT"] =
                            rig["files"][kDefaultPath].get<std::string>();
                      },
                      "0 calibration.HalvoDx 4000 -> 0", "screen 0: HalvoDx becomes 0"},
        PlacementCase{"NoProgramFilesFolder",
                      [](nlohmann::json& rig) { rig["program_files"] = nullptr; }, "",
                      "Pelmar reads no configuration file here"}));

// What a site already had wrong is not blamed on a new file that leaves it as it was.
TEST(RolloutPreviewTest, AHarmTheNewFileDoesNotChangeIsNotBlamedOnIt) {
  SiteFolder folder;
  // The same broken text serves as the site's file and as the base of the new one. HalvoDx is
  // therefore 0 before and after, and Frequency is the only difference.
  const std::string broken = Replaced(DemoConfig(), "15USB_HALVODX=0FA0", "15USB_HALVODX=0");
  const std::string rig = folder.Write(
      "site.json", [&broken](nlohmann::json& site) { site["files"][kDefaultPath] = broken; });
  const RolloutPreview preview(Replaced(broken, "Frequency=1000", "Frequency=900"));
  const std::string listed = Listed(preview.PreviewSite(rig));
  EXPECT_NE(listed.find("0 beep.Frequency 1000 -> 900\n"), std::string::npos) << listed;
  // The name may appear nowhere in the listing, which rules out both a change line and a harm.
  EXPECT_EQ(listed.find("HalvoDx"), std::string::npos) << listed;
}

// A screen that answers the size query only from its fourth query is unknown at the first logon
// and identified at the second, where the file's calibration first reaches it: the drift shows at
// the second logon, and only when a second logon runs.
TEST(RolloutPreviewTest, DriftAtTheSecondLogonIsAWarning) {
  SiteFolder folder;
  const std::string rig = folder.Write("late.json", [](nlohmann::json& site) {
    site["driver"]["screens"][0]["answer_on_attempt"] = 4;
  });
  // The new Frequency gives a change whatever the number of logons. Finding it shows that the
  // preview ran, even where no drift is expected.
  const std::string config = Replaced(DemoConfig(), "Frequency=1000", "Frequency=900");
  const std::string drift = "screen 0: calibration.HalvoDx still changes at logon 2: 3980 -> 4000";
  for (const int32_t logons : {1, 2}) {
    SCOPED_TRACE(logons);
    const std::string listed = Listed(RolloutPreview(config, logons).PreviewSite(rig));
    EXPECT_NE(listed.find("0 beep.Frequency 1000 -> 900\n"), std::string::npos) << listed;
    // Compares two truth values, so the case with one logon fails if the drift is reported and the
    // case with two fails if it is not.
    EXPECT_EQ(listed.find(drift) != std::string::npos, logons == 2) << listed;
  }
  // A site that settles at once says nothing more at its second logon.
  const std::string settled = Listed(RolloutPreview(config).PreviewSite(SUITE_DEMO_RIG));
  EXPECT_EQ(settled.find("still changes"), std::string::npos) << settled;
}

TEST(RolloutPreviewTest, SitesRunInParallelAsAlone) {
  // All sites share this one const preview, so state left by one run would show up as a difference
  // in another.
  const RolloutPreview preview(Replaced(DemoConfig(), "Frequency=1000", "Frequency=900"));
  const std::string alone = Listed(preview.PreviewSite(SUITE_DEMO_RIG));
  // The same rig is given 16 times, so each result can be compared with the lone run. The order of
  // the results cannot be judged from this.
  const std::vector<RolloutPreview::Site> sites =
      preview.PreviewAll(std::vector<std::string>(16, SUITE_DEMO_RIG), nullptr);
  ASSERT_EQ(sites.size(), 16u);
  for (const auto& site : sites) EXPECT_EQ(Listed(site), alone);
}

// The command's faults that can be known before a site runs are one line and exit 2, and no
// site runs.
struct RefusalCase {
  std::string name;
  // A function and not a finished list, because the paths depend on the folder that exists only
  // while the test runs. It also creates the files its arguments need.
  std::function<std::vector<std::string>(SiteFolder&)> args;  // after "preview"
  std::string says;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class PreviewRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(PreviewRefusalTest, RefusesBeforeAnySiteRuns) {
  SiteFolder folder;
  std::vector<std::string> args = {"preview"};
  for (const std::string& arg : GetParam().args(folder)) args.push_back(arg);
  std::ostringstream out, err;
  EXPECT_EQ(touchrig::TouchrigCommand::Run(args, out, err), RolloutPreview::kUnusable);
  EXPECT_NE(err.str().find(GetParam().says), std::string::npos) << err.str();
  // Even the table's summary must be missing: a refusal speaks on the error stream alone.
  EXPECT_EQ(out.str(), "");
}

// Writes an unchanged demo configuration and returns its path. As this file is usable, a case that
// takes it is refused for its other arguments.
std::string Config(SiteFolder& folder) { return folder.Text("NEW.TXT", DemoConfig()); }

// Each case has one fault and otherwise usable arguments, so the message can be tied to it. The
// cases go from the options and the configuration file to the rig paths and the result file.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PreviewRefusalTest,
    testing::Values(
        RefusalCase{
            "UnknownOption",
            [](SiteFolder& f) {
              return std::vector<std::string>{"--config", Config(f), "--dry-run", SUITE_DEMO_RIG};
            },
            "unknown option --dry-run"},
        RefusalCase{"ConfigIsAFolder",
                    [](SiteFolder& f) {
                      return std::vector<std::string>{"--config", f.Path(), SUITE_DEMO_RIG};
                    },
                    "is a folder"},
        RefusalCase{
            "ConfigMissing",
            [](SiteFolder& f) {
              return std::vector<std::string>{"--config", f.Path("none.txt"), SUITE_DEMO_RIG};
            },
            "none.txt: error: cannot read the file"},
        RefusalCase{"ConfigBinary",
                    [](SiteFolder& f) {
                      return std::vector<std::string>{
                          "--config", f.Text("NEW.TXT", std::string("Frequency=1\n\0\x01", 14)),
                          SUITE_DEMO_RIG};
                    },
                    "holds the byte 0x00 at offset 12"},
        RefusalCase{"ConfigUtf16",
                    [](SiteFolder& f) {
                      // The literal is split after \xFE because the hex escape would otherwise
                      // take the F that follows as another digit. The length of 4 keeps the final
                      // zero byte.
                      return std::vector<std::string>{"--config",
                                                      f.Text("NEW.TXT", std::string("\xFF\xFE"
                                                                                    "F\0",
                                                                                    4)),
                                                      SUITE_DEMO_RIG};
                    },
                    "is UTF-16 (little-endian)"},
        RefusalCase{"ConfigOfTwoMegabytes",
                    [](SiteFolder& f) {
                      const std::string config = Config(f);
                      // Growing the file fills it with zero bytes. The message about its size, and
                      // not the one about a 0x00 byte, shows that the size is looked at first.
                      std::filesystem::resize_file(config, 2 * 1024 * 1024);
                      return std::vector<std::string>{"--config", config, SUITE_DEMO_RIG};
                    },
                    "refused unread"},
        RefusalCase{"NoLogons",
                    [](SiteFolder& f) {
                      // 0 lies just below the accepted range; the next case takes 1001, just above
                      // it.
                      return std::vector<std::string>{"--config", Config(f), "--logons", "0",
                                                      SUITE_DEMO_RIG};
                    },
                    "--logons needs a count from 1 to 1000"},
        RefusalCase{"LogonsPastTheLimit",
                    [](SiteFolder& f) {
                      return std::vector<std::string>{"--config", Config(f), "--logons", "1001",
                                                      SUITE_DEMO_RIG};
                    },
                    "--logons needs a count from 1 to 1000"},
        RefusalCase{"RigPathLoops",
                    [](SiteFolder& f) {
                      // The two links point at each other, so following either one never reaches a
                      // file. A link may be created before its target exists, which makes the
                      // first call possible.
                      std::filesystem::create_symlink(f.Path("b.json"), f.Path("a.json"));
                      std::filesystem::create_symlink(f.Path("a.json"), f.Path("b.json"));
                      return std::vector<std::string>{"--config", Config(f), f.Path("a.json")};
                    },
                    "a.json: "},
        RefusalCase{"RigPathMissing",
                    [](SiteFolder& f) {
                      return std::vector<std::string>{"--config", Config(f), f.Path("x.json")};
                    },
                    "x.json: no such file or folder"},
        RefusalCase{"FolderWithoutRigs",
                    [](SiteFolder& f) {
                      std::filesystem::create_directory(f.Path("rigs"));
                      return std::vector<std::string>{"--config", Config(f), f.Path("rigs")};
                    },
                    "a folder without rigs"},
        RefusalCase{"ResultUnwritable",
                    [](SiteFolder& f) {
                      // The parent folders do not exist, so the file cannot be created. The
                      // command has to find this out before it spends time on the sites.
                      return std::vector<std::string>{"--config", Config(f), "--result",
                                                      f.Path("no/such/folder/out.json"),
                                                      SUITE_DEMO_RIG};
                    },
                    "cannot write the result file"},
        RefusalCase{"ResultIsARig",
                    [](SiteFolder& f) {
                      // The edit does nothing, so this is a usable rig. It is named as both input
                      // and result, and writing the result would overwrite it.
                      const std::string rig = f.Write("site.json", [](nlohmann::json&) {});
                      return std::vector<std::string>{"--config", Config(f), "--result", rig, rig};
                    },
                    "is also the result file"}));

// A site that cannot be used and a harmful one, in both orders: the harm is still shown, the
// error goes to standard error and is counted, and the exit says a rig was unusable.
TEST(RolloutPreviewTest, AnUnusableSiteBesideAHarmfulOneInEitherOrder) {
  SiteFolder folder;
  const std::string config =
      folder.Text("NEW.TXT", Replaced(DemoConfig(), "15USB_HALVODX=0FA0", "15USB_HALVODX=0"));
  // This is valid JSON, but "displays" is a number where a list belongs, so the error names the
  // field /displays and not a byte offset.
  const std::string broken = folder.Text("broken.json", "{ \"displays\": 1 }");
  for (const auto& rigs : {std::vector<std::string>{broken, SUITE_DEMO_RIG},
                           std::vector<std::string>{SUITE_DEMO_RIG, broken}}) {
    std::ostringstream out, err;
    EXPECT_EQ(
        touchrig::TouchrigCommand::Run({"preview", "--config", config, rigs[0], rigs[1]}, out, err),
        RolloutPreview::kUnusable);
    EXPECT_NE(out.str().find("warning: screen 0: HalvoDx becomes 0"), std::string::npos)
        << out.str();
    EXPECT_NE(err.str().find("broken.json: error: /displays"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().find("error"), std::string::npos) << out.str();
    // The unusable site counts among the 2 sites but in neither the changes nor the warnings.
    EXPECT_NE(out.str().find("2 sites, 1 with changes, 1 with warnings, 1 unusable"),
              std::string::npos)
        << out.str();
  }
}

// Result files of earlier runs lie among the rigs: they are recognised and skipped.
TEST(RolloutPreviewTest, SkipsResultFilesAmongTheRigs) {
  SiteFolder folder;
  const std::string config = Config(folder);
  std::filesystem::create_directory(folder.Path("rigs"));
  std::filesystem::copy_file(SUITE_DEMO_RIG, folder.Path("rigs/demo.json"));
  const std::string first = folder.Path("rigs/preview.json");
  std::ostringstream out, err;
  // The result goes into the very folder that is searched for rigs, so the next preview meets it
  // there. Later steps need the file, hence ASSERT.
  ASSERT_EQ(touchrig::TouchrigCommand::Run(
                {"preview", "--config", config, "--result", first, folder.Path("rigs")}, out, err),
            RolloutPreview::kSafe)
      << out.str() << err.str();
  // A plain run of Pelmar writes the other kind of result file, which must be recognised too.
  ASSERT_EQ(touchrig::TouchrigCommand::Run(
                {"pelmar", SUITE_DEMO_RIG, "--quiet", "--result", folder.Path("rigs/run.json")},
                out, err),
            0);
  // Both streams still hold the output of the first two runs. They are emptied so that the checks
  // below see the last run only.
  out.str("");
  err.str("");
  EXPECT_EQ(touchrig::TouchrigCommand::Run({"preview", "--config", config, folder.Path("rigs")},
                                           out, err),
            RolloutPreview::kSafe)
      << out.str() << err.str();
  EXPECT_NE(err.str().find("preview.json: skipped"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("run.json: skipped"), std::string::npos) << err.str();
  // Only demo.json counts as a site. Skipped files are counted apart and leave the exit code at
  // kSafe.
  EXPECT_NE(out.str().find("1 site, 0 with changes, 0 with warnings, 0 unusable, 2 result files "
                           "skipped"),
            std::string::npos)
      << out.str();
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
  // The run of spaces is the table's column padding, so this check also depends on the column
  // widths.
  EXPECT_NE(out.str().find("calibration.HalvoDx       4000 -> 0"), std::string::npos) << out.str();
  // Not a terminal: plain lines, nothing drawn over.
  EXPECT_NE(err.str().find("preview: 1/1 sites\n"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find('\r'), std::string::npos) << err.str();
  std::ifstream file(result);
  const nlohmann::json json = nlohmann::json::parse(file);
  // The result file has its own words: a change's value afterwards is "new", and harms are listed
  // as "warnings". The value is a JSON number, not text.
  EXPECT_EQ(json["sites"][0]["changes"][0]["new"], 0);
  EXPECT_EQ(json["sites"][0]["warnings"][0], "screen 0: HalvoDx becomes 0");

  // Without a rig there is nothing to preview, and the command treats that as unusable input. Both
  // outputs share a stream because only the exit code is checked.
  std::ostringstream none;
  EXPECT_EQ(touchrig::TouchrigCommand::Run({"preview", "--config", config}, none, none),
            RolloutPreview::kUnusable);
}

}  // namespace
