// Kestrum on simulated computers: the installation and removal flows, the detector, the registry
// and the programs it starts.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "installer/InstallerApp.h"
#include "installer/ProcessControl.h"
#include "installer/RegistryNames.h"
#include "tests/touchrig/RigScenario.h"

namespace installer {
namespace {

using nlohmann::json;
using testing_support::RigScenario;
using Kind = sim::ProgramSetup::Kind;

constexpr char kSetup[] = "C:\\Setup";
constexpr char kDriverFolder[] = "C:\\Program Files\\HalvoTouchWorks";
constexpr char kQuorix[] = "C:\\Program Files\\HalvoTouchWorks\\Quorix.exe";
// The quoted form serves twice: as the command line that starts the detector and as the data of
// its value under the Run key.
constexpr char kQuotedQuorix[] = "\"C:\\Program Files\\HalvoTouchWorks\\Quorix.exe\"";
// The space at the end belongs to the expected text: the command line is the quoted program, a
// space and the arguments, and the space stays when there are none.
constexpr char kHalvo[] = "\"C:\\Setup\\Halvo.exe\" ";
constexpr char kPelmar[] = "\"C:\\Setup\\Pelmar.exe\"";

// Kestrum in C:\Setup beside the driver setup and Pelmar; the detector in the driver's folder,
// running; one touch screen, so Pelmar's load runs to its end.
json BaseRig() {
  // In a raw string the doubled backslashes reach the JSON parser, which turns each pair into one.
  // The rig has no service key, so an installation on it depends on the driver setup to create
  // one.
  return json::parse(R"({
    "driver": { "screens": [ { "diagnostics": 1, "size_answer": [48, 36], "mounted_on": 0 } ] },
    "files": { "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT": "Beeper Function=1\r\n" },
    "programs": {
      "C:\\Setup\\Halvo.exe": { "kind": "driver_setup" },
      "C:\\Setup\\Pelmar.exe": "pelmar",
      "C:\\Program Files\\HalvoTouchWorks\\Quorix.exe": { "kind": "detector" }
    },
    "processes": [ { "path": "C:\\Program Files\\HalvoTouchWorks\\Quorix.exe" } ]
  })");
}

// The rig with the driver's service already registered, as after an installation.
json InstalledRig() {
  // The values under C:\old differ from anything Kestrum writes, so a test can tell an entry left
  // alone from one written again.
  json rig = BaseRig();
  rig["registry"] = {
      {"HKLM\\SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen", json::object()},
      {"HKLM\\SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER",
       {{"Configuration", "C:\\old\\TOUCHCFG.TXT"}, {"Pelmar", "C:\\old\\Pelmar.exe"}}},
      {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
       {{"Norvik TOUCH SCREEN DETECTOR", "\"C:\\old\\Quorix.exe\""}}}};
  return rig;
}

// Holds the scenario of the latest Run, which Registry() and Running() look into; both need a Run
// before them.
class KestrumScenario : public ::testing::Test {
 protected:
  // The reference returned lives until the next Run, which replaces the scenario and destroys the
  // old one. A test that runs twice must finish with the first result before it asks for the
  // second.
  RigScenario& Run(const json& rig, const std::string& args = "") {
    scenario_ = std::make_unique<RigScenario>(Kind::kKestrum, rig, args);
    scenario_->Run();
    return *scenario_;
  }
  sim::SimRegistry& Registry() { return scenario_->Computer().registry(); }
  std::vector<std::string> Running() { return scenario_->Computer().processes().RunningImages(); }

  std::unique_ptr<RigScenario> scenario_;
};

// Follows a whole installation: the driver setup runs from Kestrum's folder and is waited for,
// then the detector starts from the driver's folder without a wait, then Pelmar runs there and is
// waited for.
TEST_F(KestrumScenario, InstallRunsEveryStepInOrder) {
  RigScenario& s = Run(BaseRig());
  EXPECT_EQ(s.Outcome().exit_code, 0);
  EXPECT_EQ(Registry().Value(kInstallerKey, kConfigurationValue),
            "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT");
  // The value names a Pelmar in the driver's folder, although the copy started below is the one in
  // C:\Setup.
  EXPECT_EQ(Registry().Value(kInstallerKey, kPelmarValue),
            "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe");
  EXPECT_EQ(Registry().Value(kRunKey, kDetectorValue), kQuotedQuorix);
  EXPECT_EQ(s.StartedCommandLines(), (std::vector<std::string>{kHalvo, kQuotedQuorix, kPelmar}));
  // The start events come in the order of the command lines just compared: 0 is the driver setup,
  // 1 the detector, 2 Pelmar.
  const std::vector<sim::Event> starts = s.Events("start");
  EXPECT_EQ(starts[0].cwd, kSetup);
  EXPECT_EQ(starts[0].wait, true);
  EXPECT_EQ(starts[1].cwd, kDriverFolder);
  EXPECT_EQ(starts[1].wait, false);
  EXPECT_EQ(starts[2].cwd, kDriverFolder);
  EXPECT_EQ(starts[2].wait, true);
  // One image, not two: the detector running at the outset was ended before the new one started.
  EXPECT_EQ(Running(), std::vector<std::string>{"Quorix.exe"}) << "the restarted detector";
  // Pelmar's whole load ran, and ended before Kestrum did.
  EXPECT_TRUE(s.Computer().files().Exists("C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran"));
  // Asserted first, because the order checked next means something only if a dialog ended at all.
  ASSERT_TRUE(s.FirstIndex("dialog_end"));
  EXPECT_LT(s.FirstIndex("dialog_end"), s.FirstIndex("exit", "Pelmar.exe"));
  EXPECT_LT(s.FirstIndex("exit", "Pelmar.exe"), s.FirstIndex("exit", "Kestrum.exe"));
  // Every registry key and process handle opened on the way must be closed again by the end.
  EXPECT_EQ(Registry().OpenKeys(), 0u);
  EXPECT_EQ(s.Computer().processes().OpenHandles(), 0u);
}

// A Program Files folder at a drive's root or ending in a separator: every path Kestrum writes
// or starts has one separator before the driver's folder.
TEST_F(KestrumScenario, TheDriverFolderHasOneSeparatorWhateverProgramFilesEndsIn) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\", "C:\\HalvoTouchWorks"},
      {"C:\\Program Files\\", "C:\\Program Files\\HalvoTouchWorks"},
      {"D:\\Apps\\\\", "D:\\Apps\\HalvoTouchWorks"},
  };
  for (const auto& [programFiles, folder] : cases) {
    SCOPED_TRACE(programFiles);
    json rig = BaseRig();
    rig["program_files"] = programFiles;
    // The configuration file, the detector and the running process all move to the expected
    // folder. A path built with a wrong separator count then shows up in the values and command
    // lines compared below.
    rig["files"] = {{folder + "\\TOUCHCFG.TXT", "Beeper Function=1\r\n"}};
    rig["programs"].erase(kQuorix);
    rig["programs"][folder + "\\Quorix.exe"] = {{"kind", "detector"}};
    rig["processes"] = {{{"path", folder + "\\Quorix.exe"}}};
    RigScenario& s = Run(rig);
    EXPECT_EQ(s.Outcome().exit_code, 0);
    EXPECT_EQ(Registry().Value(kInstallerKey, kConfigurationValue), folder + "\\TOUCHCFG.TXT");
    EXPECT_EQ(Registry().Value(kInstallerKey, kPelmarValue), folder + "\\Pelmar.exe");
    EXPECT_EQ(Registry().Value(kRunKey, kDetectorValue), "\"" + folder + "\\Quorix.exe\"");
    EXPECT_EQ(s.StartedCommandLines(),
              (std::vector<std::string>{kHalvo, "\"" + folder + "\\Quorix.exe\"", kPelmar}));
    const std::vector<sim::Event> starts = s.Events("start");
    // Asserted, because the lines after it index the events directly.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1].cwd, folder);
    EXPECT_EQ(starts[2].cwd, folder);
  }
}

// One argument text with the flow it must choose and the exact command line the driver setup must
// receive.
struct ArgumentCase {
  const char* name;
  const char* args;
  bool removal;
  const char* driverCommandLine;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class KestrumArguments : public KestrumScenario,
                         public ::testing::WithParamInterface<ArgumentCase> {};

// Starts from the installed rig so that both flows have entries to work on: the installation must
// replace the C:\old path, and the removal must not write the new one.
TEST_P(KestrumArguments, ChooseTheFlowAndReachTheDriverSetupUpperCased) {
  RigScenario& s = Run(InstalledRig(), GetParam().args);
  // Fatal on failure, since front() of an empty vector is undefined.
  ASSERT_FALSE(s.StartedCommandLines().empty());
  EXPECT_EQ(s.StartedCommandLines().front(), GetParam().driverCommandLine);
  // The removal starts from the driver's folder; the installation from Kestrum's own.
  EXPECT_EQ(s.Events("start").front().cwd, GetParam().removal ? kDriverFolder : kSetup);
  // A missing value compares unequal to the path, so a removal that deleted the key counts as not
  // written.
  EXPECT_EQ(Registry().Value(kInstallerKey, kPelmarValue) ==
                "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe",
            !GetParam().removal)
      << "only the installation writes the values";
}

// The removal is chosen by "/U" anywhere in the upper-cased text, not by a whole switch: "/update"
// holds it, and so does "c:/users" inside a log path. "/s -lang=de_at" does not, so it installs.
// Only ASCII letters change; the byte 0xE4 passes through as it is.
INSTANTIATE_TEST_SUITE_P(
    Texts, KestrumArguments,
    ::testing::Values(
        ArgumentCase{"None", "", false, "\"C:\\Setup\\Halvo.exe\" "},
        ArgumentCase{"LowerCaseU", "/u", true, "\"C:\\Setup\\Halvo.exe\" /U"},
        ArgumentCase{"EveryLetterUpperCased", "/s -lang=de_at", false,
                     "\"C:\\Setup\\Halvo.exe\" /S -LANG=DE_AT"},
        ArgumentCase{"UPDATESwitch", "/update", true, "\"C:\\Setup\\Halvo.exe\" /UPDATE"},
        ArgumentCase{"ForwardSlashPath", "/log=c:/users/x.log", true,
                     "\"C:\\Setup\\Halvo.exe\" /LOG=C:/USERS/X.LOG"},
        ArgumentCase{"OtherBytesUntouched", "\xe4/s", false, "\"C:\\Setup\\Halvo.exe\" \xe4/S"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& param_info) { return param_info.param.name; });

// The presence of the value decides, not its data: even an empty string keeps Pelmar from
// starting, while the driver setup and the detector start as usual.
TEST_F(KestrumScenario, PelmarRanOfAnyDataKeepsPelmarFromRunning) {
  for (const char* data : {"", "1", "yes"}) {
    json rig = BaseRig();
    rig["registry"]["HKLM\\SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER"]["PelmarRan"] = data;
    RigScenario& s = Run(rig);
    EXPECT_EQ(s.StartedCommandLines(), (std::vector<std::string>{kHalvo, kQuotedQuorix}))
        << "data \"" << data << "\"";
    EXPECT_EQ(Registry().Value(kInstallerKey, kPelmarRanValue), data);
  }
}

// The detector must have exited, not merely been told to, before the first registry event. The
// installed rig gives the removal entries to delete, so both flows reach the registry.
TEST_F(KestrumScenario, TheDetectorIsStoppedBeforeAnyRegistryChangeInBothFlows) {
  for (const char* args : {"", "/U"}) {
    RigScenario& s = Run(InstalledRig(), args);
    ASSERT_TRUE(s.FirstIndex("terminate")) << args;
    EXPECT_LT(s.FirstIndex("terminate"), s.FirstIndex("registry")) << args;
    EXPECT_LT(s.FirstIndex("exit", "Quorix.exe"), s.FirstIndex("registry")) << args;
  }
}

TEST_F(KestrumScenario, OfTwoDetectorsOnlyTheLaterInTheListIsStopped) {
  json rig = BaseRig();
  rig["programs"]["C:\\Other\\QUORIX.EXE"] = {{"kind", "detector"}};
  // The order of this list is what the test is about: the later entry is the one terminated. Its
  // upper-case name also shows that the image name is matched without regard to case.
  rig["processes"] = {{{"path", kQuorix}}, {{"path", "C:\\Other\\QUORIX.EXE"}}};
  rig["registry_denied"] = {"HKLM\\SOFTWARE\\Norvik"};  // stop right after the detector
  RigScenario& s = Run(rig);
  EXPECT_EQ(s.Events("terminate").size(), 1u);
  EXPECT_EQ(s.Events("terminate").front().image, "QUORIX.EXE");
  // The denied key ends the run before a detector is started again, so the image left is the
  // earlier process and not a new one.
  EXPECT_EQ(Running(), std::vector<std::string>{"Quorix.exe"});
}

TEST_F(KestrumScenario, WithoutItsKeyKestrumEndsWithOneAndLeavesTheDetectorStopped) {
  json rig = InstalledRig();
  // The key is taken out as well as denied, so that its absence at the end shows Kestrum did not
  // create it.
  rig["registry"].erase("HKLM\\SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER");
  rig["registry_denied"] = {"HKLM\\SOFTWARE\\Norvik"};
  for (const char* args : {"", "/U"}) {
    RigScenario& s = Run(rig, args);
    EXPECT_EQ(s.Outcome().exit_code, InstallerApp::kNoInstallerKey) << args;
    EXPECT_TRUE(s.StartedCommandLines().empty()) << args;
    // The detector is stopped before the key is tried, and this early end does not start it again.
    EXPECT_TRUE(Running().empty()) << args;
    EXPECT_FALSE(Registry().KeyExists(kInstallerKey));
    EXPECT_EQ(Registry().Value(kRunKey, kDetectorValue), "\"C:\\old\\Quorix.exe\"");
  }
}

TEST_F(KestrumScenario, AnInstallationThatLeavesNoServiceRemovesKestrumsKeyOnly) {
  json rig = InstalledRig();
  // Both changes are needed: without the first the service of the earlier installation would still
  // be there, without the second the driver setup would create it.
  rig["registry"].erase("HKLM\\SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen");
  rig["programs"]["C:\\Setup\\Halvo.exe"]["install_creates_service"] = false;
  RigScenario& s = Run(rig);
  EXPECT_EQ(s.Outcome().exit_code, 0);
  EXPECT_FALSE(Registry().KeyExists(kInstallerKey));
  EXPECT_TRUE(Registry().KeyExists("SOFTWARE\\Norvik")) << "the parent stays";
  // The Run entry of the earlier installation stays as it was, although the detector is neither
  // running nor restarted.
  EXPECT_EQ(Registry().Value(kRunKey, kDetectorValue), "\"C:\\old\\Quorix.exe\"");
  EXPECT_EQ(s.StartedCommandLines(), std::vector<std::string>{kHalvo}) << "no detector, no Pelmar";
  EXPECT_TRUE(Running().empty());
}

// Registering the detector and starting it go together: when the Run key is denied, neither
// happens. The old process has been stopped by then, so none is left running.
TEST_F(KestrumScenario, ARunKeyThatCannotBeOpenedSkipsTheDetectorButNotPelmar) {
  json rig = BaseRig();
  rig["registry_denied"] = {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"};
  RigScenario& s = Run(rig);
  EXPECT_EQ(s.StartedCommandLines(), (std::vector<std::string>{kHalvo, kPelmar}));
  EXPECT_FALSE(Registry().Value(kRunKey, kDetectorValue));
  EXPECT_TRUE(Running().empty());
}

// By default the simulated driver setup removes its service when given /U. Kestrum then deletes
// its own key and the detector's value.
TEST_F(KestrumScenario, RemovalWithTheDriverGoneCleansUpAndLeavesTheDetectorStopped) {
  RigScenario& s = Run(InstalledRig(), "/U");
  EXPECT_EQ(s.Outcome().exit_code, 0);
  EXPECT_FALSE(Registry().KeyExists(kServiceKey));
  EXPECT_FALSE(Registry().KeyExists(kInstallerKey));
  EXPECT_FALSE(Registry().Value(kRunKey, kDetectorValue));
  // Only the detector's value goes; the Run key is shared with other programs and must survive.
  EXPECT_TRUE(Registry().KeyExists(kRunKey));
  EXPECT_EQ(s.StartedCommandLines(), std::vector<std::string>{"\"C:\\Setup\\Halvo.exe\" /U"});
  EXPECT_TRUE(Running().empty());
}

// When the service is still there after the driver setup, the removal is not carried through: the
// registry entries stay, and the detector stopped at the start is started again.
TEST_F(KestrumScenario, RemovalWithTheDriverStayingRestartsTheDetectorAndKeepsTheEntries) {
  json rig = InstalledRig();
  rig["programs"]["C:\\Setup\\Halvo.exe"]["uninstall_removes_service"] = false;
  RigScenario& s = Run(rig, "/U");
  // The restart uses the path in the driver's folder, not the C:\old path that the Run value still
  // holds.
  EXPECT_EQ(s.StartedCommandLines(),
            (std::vector<std::string>{"\"C:\\Setup\\Halvo.exe\" /U", kQuotedQuorix}));
  EXPECT_EQ(s.Events("start").back().cwd, kDriverFolder);
  EXPECT_EQ(s.Events("start").back().wait, false);
  EXPECT_EQ(Registry().Value(kInstallerKey, kPelmarValue), "C:\\old\\Pelmar.exe");
  EXPECT_EQ(Registry().Value(kRunKey, kDetectorValue), "\"C:\\old\\Quorix.exe\"");
  EXPECT_EQ(Running(), std::vector<std::string>{"Quorix.exe"});
}

// Termination is asked again and again, each time with a short wait, but not without end.
TEST_F(KestrumScenario, ADetectorThatCannotBeKilledDoesNotHangKestrum) {
  json rig = BaseRig();
  rig["programs"][kQuorix]["unkillable"] = true;
  RigScenario& s = Run(rig);
  EXPECT_EQ(s.Outcome().exit_code, 0);
  EXPECT_EQ(s.Events("terminate").size(), size_t{InstallerApp::kTerminateAttempts});
  // The first start may come no earlier than all the waits together, so attempts made without
  // waiting would fail here. The 64-bit factor keeps the product from overflowing an int.
  EXPECT_GE(s.Events("start").front().t,
            int64_t{InstallerApp::kTerminateAttempts} * InstallerApp::kTerminateWaitMs);
  EXPECT_EQ(s.StartedCommandLines(), (std::vector<std::string>{kHalvo, kQuotedQuorix, kPelmar}))
      << "the installation goes on";
}

TEST_F(KestrumScenario, AnUnreadableProcessListShowsTheOneMessageAndGoesOn) {
  json rig = BaseRig();
  rig["snapshot_fails"] = true;
  RigScenario& s = Run(rig);
  ASSERT_EQ(s.Events("message_box").size(), 1u);
  EXPECT_EQ(s.Events("message_box").front().text, ProcessControl::kEnumerationError);
  EXPECT_EQ(s.Events("message_box").front().caption, "Error") << "the system's default title";
  EXPECT_TRUE(s.Events("terminate").empty());
  EXPECT_EQ(s.StartedCommandLines(), (std::vector<std::string>{kHalvo, kQuotedQuorix, kPelmar}));
  // Without a process list the old detector cannot be found or stopped, so the one started later
  // runs beside it.
  EXPECT_EQ(Running(), (std::vector<std::string>{"Quorix.exe", "Quorix.exe"}));
}

// "Halvo.exe " and the text must fit the 260-byte command line buffer with its terminating zero.
TEST_F(KestrumScenario, ArgumentTextTooLongForItsBufferIsRefusedBeforeAnythingHappens) {
  // "Halvo.exe " is 10 characters; with 249 more and the zero that makes exactly 260. One more
  // letter makes 261 and is refused.
  const std::string fits(249, 'a');
  RigScenario& s = Run(BaseRig(), fits);
  EXPECT_EQ(s.Outcome().exit_code, 0);
  // The line started is longer than 260, at 21 + 249 = 270 characters, because it carries the full
  // quoted path. The limit applies to the short form only.
  EXPECT_EQ(s.StartedCommandLines().front(), kHalvo + std::string(249, 'A'));

  // This Run destroys the scenario that s refers to, so only the new reference may be used from
  // here on.
  RigScenario& refused = Run(BaseRig(), fits + "a");
  EXPECT_EQ(refused.Outcome().exit_code, InstallerApp::kRefused);
  EXPECT_TRUE(refused.Events("terminate").empty());
  EXPECT_TRUE(refused.Events("registry").empty());
  EXPECT_TRUE(refused.StartedCommandLines().empty());
}

TEST_F(KestrumScenario, ADriverFolderTooLongForItsPathsIsRefused) {
  json rig = BaseRig();
  // "<folder>\HalvoTouchWorks\TOUCHCFG.TXT" is 29 characters more than the folder.
  rig["program_files"] = "C:\\" + std::string(227, 'p');
  EXPECT_EQ(Run(rig).Outcome().exit_code, 0);
  rig["program_files"] = "C:\\" + std::string(228, 'p');
  RigScenario& s = Run(rig);
  EXPECT_EQ(s.Outcome().exit_code, InstallerApp::kRefused);
  EXPECT_TRUE(s.Events("registry").empty());
}

// Without a usable Program Files folder Kestrum has no driver folder: it refuses, as for a folder
// too long, rather than register "\HalvoTouchWorks\Quorix.exe" of whatever drive is current to
// run at every logon.
TEST_F(KestrumScenario, WithoutAUsableProgramFilesFolderNothingIsDone) {
  // The two unusable folders: none at all, and one of 3 + 257 = 260 characters, which leaves no
  // room for a terminating zero in 260 bytes even before the driver's folder is added.
  for (const json& programFiles : {json(nullptr), json("C:\\" + std::string(257, 'p'))}) {
    for (const char* args : {"", "/U"}) {
      SCOPED_TRACE(programFiles.dump() + " " + args);
      json rig = InstalledRig();
      rig["program_files"] = programFiles;
      // Programs are put where a path without its folder would lead on drive C:, so that a Kestrum
      // that went on would really start something and fail the checks.
      rig["programs"]["C:\\HalvoTouchWorks\\Quorix.exe"] = {{"kind", "detector"}};
      rig["programs"]["C:\\HalvoTouchWorks\\Halvo.exe"] = {{"kind", "driver_setup"}};
      RigScenario& s = Run(rig, args);
      EXPECT_EQ(s.Outcome().exit_code, InstallerApp::kRefused);
      EXPECT_TRUE(s.Events("terminate").empty());
      EXPECT_TRUE(s.Events("registry").empty());
      EXPECT_TRUE(s.StartedCommandLines().empty());
      EXPECT_EQ(Registry().Value(kInstallerKey, kPelmarValue), "C:\\old\\Pelmar.exe");
      EXPECT_EQ(Registry().Value(kRunKey, kDetectorValue), "\"C:\\old\\Quorix.exe\"");
      // The refusal comes before the detector is touched: the process from the rig is still
      // running.
      EXPECT_EQ(Running(), std::vector<std::string>{"Quorix.exe"});
    }
  }
}

struct PlantedCase {
  const char* name;
  const char* where;  // a folder the platform's name search would look in
};

void PrintTo(const PlantedCase& c, std::ostream* out) { *out << c.name; }

class KestrumPlantedPrograms : public KestrumScenario,
                               public ::testing::WithParamInterface<PlantedCase> {};

// Kestrum has the rights to change the machine: it runs only the copies next to itself or in
// the folder it chose as its current directory, never one found elsewhere by the name search.
TEST_P(KestrumPlantedPrograms, AreNeverStarted) {
  json rig = BaseRig();
  // With the genuine copies gone, the planted ones are the only programs a search could find, so
  // any start at all is a failure.
  rig["programs"].erase("C:\\Setup\\Halvo.exe");
  rig["programs"].erase("C:\\Setup\\Pelmar.exe");
  const std::string folder = GetParam().where;
  rig["programs"][folder + "\\Halvo.exe"] = {{"kind", "driver_setup"}};
  rig["programs"][folder + "\\Pelmar.exe"] = "pelmar";
  // These two settings make the SearchPath and InheritedCurrentDirectory folders real places to
  // search; the other cases name folders that need no setting.
  rig["path"] = {"C:\\Tools"};
  rig["cwd"] = "C:\\Users\\Public";
  rig["files"]["C:\\Users\\Public\\x.txt"] = "";
  RigScenario& s = Run(rig);
  EXPECT_TRUE(s.StartedCommandLines().empty());
  // No driver setup ran, so no service exists, and the installation stops before the detector and
  // Pelmar.
  EXPECT_FALSE(Registry().KeyExists(kServiceKey));
  EXPECT_FALSE(Registry().KeyExists(kInstallerKey)) << "no service: the key is removed";
}

// The driver's folder counts as foreign only during an installation, when the driver setup is
// started with C:\Setup as the current directory. In a removal the same folder is a permitted
// place, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Folders, KestrumPlantedPrograms,
    ::testing::Values(PlantedCase{"InheritedCurrentDirectory", "C:\\Users\\Public"},
                      PlantedCase{"System32", "C:\\Windows\\System32"},
                      PlantedCase{"WindowsFolder", "C:\\Windows"},
                      PlantedCase{"SearchPath", "C:\\Tools"},
                      PlantedCase{"DriverFolderDuringInstall",
                                  "C:\\Program Files\\HalvoTouchWorks"}),
    [](const ::testing::TestParamInfo<PlantedCase>& param_info) { return param_info.param.name; });

// During the removal Kestrum's current directory is the driver's folder, where the driver's own
// setup may lie.
TEST_F(KestrumScenario, RemovalFindsTheDriverSetupInTheDriverFolderWhenNotBesideKestrum) {
  json rig = InstalledRig();
  rig["programs"].erase("C:\\Setup\\Halvo.exe");
  rig["programs"]["C:\\Program Files\\HalvoTouchWorks\\Halvo.exe"] = {{"kind", "driver_setup"}};
  RigScenario& s = Run(rig, "/U");
  // The full path in the command line shows which copy was chosen; the name alone would not.
  EXPECT_EQ(s.StartedCommandLines(),
            std::vector<std::string>{"\"C:\\Program Files\\HalvoTouchWorks\\Halvo.exe\" /U"});
  // The service is gone, so the copy found did run as a removal and was not merely started.
  EXPECT_FALSE(Registry().KeyExists(kServiceKey));
}

}  // namespace
}  // namespace installer
