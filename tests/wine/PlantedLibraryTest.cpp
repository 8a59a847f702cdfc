// Libraries planted where a program run with an administrator's rights might look for one by
// name: beside Kestrum and Pelmar on a setup medium (a folder, or the root of a stick's drive),
// and in the current directory they are started from. Each planted library leaves a mark when it
// is loaded (standins/DriverLibraryStandIn.cpp); none may be loaded, and the programs still do
// their work with the real ones.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/PathBuffer.h"
#include "driver/StateFile.h"
#include "installer/RegistryNames.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/KestrumStage.h"
#include "tests/wine/PelmarDriverState.h"
#include "tests/wine/PelmarPaths.h"
#include "tests/wine/ProcessList.h"

namespace wine_tests {
namespace {

// The driver's libraries, which Pelmar needs, and system libraries that Windows would look for
// in a program's own folder, or in its current directory, before its system folder.
constexpr std::array<const char*, 2> kDriverLibraries = {"HalvoPubIf.dll", "HalvoIntf.dll"};
constexpr std::array<const char*, 1> kSystemLibraries = {"shcore.dll"};

constexpr char kConfiguration[] = "Frequency=1234\r\n";
constexpr int32_t kConfiguredFrequency = 1234;
constexpr int32_t kFrequencyBefore = 800;
constexpr char kDrive[] = "E:";

std::vector<std::string> PlantedNames() {
  std::vector<std::string> names(kDriverLibraries.begin(), kDriverLibraries.end());
  names.insert(names.end(), kSystemLibraries.begin(), kSystemLibraries.end());
  return names;
}

void Plant(const std::string& folder) {
  for (const std::string& name : PlantedNames()) {
    KestrumStage::Copy(PLANTED_LIBRARY, common::JoinPath(folder, name));
    DeleteFileA((common::JoinPath(folder, name) + ".loaded").c_str());
  }
}

// "<library> loaded by <program>" for each load of a library planted in the folder.
std::vector<std::string> Marks(const std::string& folder) {
  std::vector<std::string> marks;
  for (const std::string& name : PlantedNames()) {
    std::ifstream in(common::JoinPath(folder, name) + ".loaded");
    for (std::string program; std::getline(in, program);) {
      marks.push_back(name + " loaded by " + program);
    }
  }
  return marks;
}

// The stand-ins' record lines of one program: "<its path>|<its current directory>|<arguments>".
std::vector<std::string> Records(const std::string& record, const std::string& image) {
  std::vector<std::string> found;
  std::ifstream in(record);
  for (std::string line; std::getline(in, line);) {
    const std::string module = Lower(line.substr(0, line.find('|')));
    if (module.ends_with("\\" + Lower(image))) found.push_back(Lower(line));
  }
  return found;
}

// LibrarySearchProbe.exe, beside which and in whose current directory libraries are planted.
class LibrarySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = TempFolder() + "library-search";
    program_ = root_ + "\\Program";
    current_ = root_ + "\\Current";
    for (const std::string& folder : {root_, program_, current_}) {
      CreateDirectoryA(folder.c_str(), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(KestrumStage::Copy(LIBRARY_SEARCH_PROBE, program_ + "\\Probe.exe"));
    for (const std::string& folder : {program_, current_}) {
      for (const std::string& name : PlantedNames()) {
        DeleteFileA(common::JoinPath(folder, name).c_str());
      }
    }
  }

  // How many of the planted names the probe loaded.
  std::optional<DWORD> Probe(bool limited) {
    std::string commandLine = "\"" + program_ + "\\Probe.exe\"";
    if (limited) commandLine += " limited";
    for (const std::string& name : PlantedNames()) commandLine += " " + name;
    return RunToEnd(commandLine, current_);
  }

  std::string root_;
  std::string program_;
  std::string current_;
};

// Windows' own order: the program's folder first, the system folder before the current
// directory. So a system library's name is searched beside the program, and any other name in
// the current directory too, unless the search is limited to the system folder.
TEST_F(LibrarySearchTest, OnlyTheSystemFolderIsSearchedOnceLimited) {
  struct Case {
    const char* planted;
    bool limited;
    size_t besideTheProgram;
    size_t inTheCurrentDirectory;
  };
  const size_t all = PlantedNames().size();
  for (const Case& c : {Case{"beside the program", false, all, 0},
                        Case{"in the current directory", false, 0, kDriverLibraries.size()},
                        Case{"in both", true, 0, 0}}) {
    SCOPED_TRACE(std::string(c.planted) + (c.limited ? ", limited" : ", not limited"));
    const std::string where = c.planted;
    if (where != "in the current directory") ASSERT_NO_FATAL_FAILURE(Plant(program_));
    if (where != "beside the program") ASSERT_NO_FATAL_FAILURE(Plant(current_));

    const std::optional<DWORD> loaded = Probe(c.limited);
    EXPECT_EQ(Marks(program_).size(), c.besideTheProgram)
        << ::testing::PrintToString(Marks(program_));
    EXPECT_EQ(Marks(current_).size(), c.inTheCurrentDirectory)
        << ::testing::PrintToString(Marks(current_));
    // The system's own libraries still load from the system folder.
    const size_t systemLoaded = kSystemLibraries.size();
    EXPECT_EQ(loaded, c.limited ? systemLoaded : (where == "in the current directory" ? all : all));
    for (const std::string& folder : {program_, current_}) {
      for (const std::string& name : PlantedNames()) {
        DeleteFileA(common::JoinPath(folder, name).c_str());
        DeleteFileA((common::JoinPath(folder, name) + ".loaded").c_str());
      }
    }
  }
}

// Where the medium lies: a folder, or the root of a drive.
enum class Medium { kFolder, kDriveRoot };

struct RunCase {
  const char* name;
  Medium medium;
  const char* program;  // on the medium
  const char* arguments;
  bool loads;  // Pelmar's load runs, from the medium or started by Kestrum
};

class PlantedLibraryTest : public ::testing::TestWithParam<RunCase>, protected KestrumStage {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Prepare("planted-libraries"));
    ASSERT_NO_FATAL_FAILURE(Copy(PELMAR_EXE, setup_ + "\\Pelmar.exe"));
    ASSERT_NO_FATAL_FAILURE(Copy(HALVO_PUBIF_DLL, DriverFile("HalvoPubIf.dll")));
    ASSERT_NO_FATAL_FAILURE(Copy(HALVO_INTF_DLL, DriverFile("HalvoIntf.dll")));
    std::ofstream(DriverFile("TOUCHCFG.TXT"), std::ios::binary) << kConfiguration;
    DeleteFileA(kMarker);
    sim::DriverSetup driver;
    driver.screens.push_back(IdentifiedScreen(1, 48, 36, 0));
    driver.screens[0].beep.Frequency = kFrequencyBefore;
    state_ = ShareDriverState("planted-libraries-driver.json", driver);
    ASSERT_TRUE(state_);
    ASSERT_NO_FATAL_FAILURE(Plant(setup_));
    ASSERT_NO_FATAL_FAILURE(Plant(elsewhere_));
    medium_ = setup_;
    if (GetParam().medium == Medium::kDriveRoot) {
      ASSERT_TRUE(DefineDosDeviceA(0, kDrive, setup_.c_str())) << GetLastError();
      drive_mapped_ = true;
      medium_ = std::string(kDrive) + "\\";
      ASSERT_TRUE(Exists(medium_ + "Kestrum.exe")) << "the drive shows the medium";
    }
  }

  void TearDown() override {
    KillAll("Pelmar.exe");
    KillAll("Kestrum.exe");
    if (drive_mapped_) DefineDosDeviceA(DDD_REMOVE_DEFINITION, kDrive, nullptr);
    Tidy();
    for (const char* name : {"HalvoPubIf.dll", "HalvoIntf.dll", "TOUCHCFG.TXT"}) {
      DeleteFileA(DriverFile(name).c_str());
    }
    DeleteFileA(kMarker);
    if (state_) DeleteFileA(state_->path().c_str());
    SetEnvironmentVariableA(driver::StateFile::kEnvironmentVariable, nullptr);
  }

  static std::string DriverFile(const std::string& name) {
    return common::JoinPath(kDriverFolder, name);
  }

  std::string medium_;
  bool drive_mapped_ = false;
  std::optional<driver::StateFile> state_;
};

TEST_P(PlantedLibraryTest, NoPlantedLibraryIsLoadedAndTheWorkIsDone) {
  const RunCase& run = GetParam();
  const std::string program = common::JoinPath(medium_, run.program);
  EXPECT_EQ(RunToEnd("\"" + program + "\" " + run.arguments, elsewhere_), 0u);

  EXPECT_EQ(Marks(setup_), std::vector<std::string>{}) << "planted on the medium";
  EXPECT_EQ(Marks(elsewhere_), std::vector<std::string>{}) << "planted in the current directory";

  if (run.loads) {
    EXPECT_EQ(FileSize(kMarker), std::optional<ULONGLONG>(0)) << "Pelmar's load ran";
    const std::optional<sim::DriverSetup> driver = state_->Load();
    ASSERT_TRUE(driver && driver->screens.size() == 1);
    EXPECT_EQ(driver->screens[0].beep.Frequency, kConfiguredFrequency)
        << "the load reached the driver";
  } else {
    EXPECT_FALSE(Exists(kMarker)) << "no load";
  }
  if (std::string(run.program) == "Kestrum.exe") {
    // Kestrum's own folder is the medium's, a drive's root with its backslash: the driver's setup
    // on the medium started from there.
    const std::vector<std::string> setups = Records(record_, "Halvo.exe");
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_TRUE(setups[0].starts_with(Lower(common::JoinPath(medium_, "Halvo.exe")) + "|"))
        << setups[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    FromTheMedium, PlantedLibraryTest,
    ::testing::Values(
        RunCase{"InstallFromAFolder", Medium::kFolder, "Kestrum.exe", "/s", true},
        RunCase{"RemovalFromAFolder", Medium::kFolder, "Kestrum.exe", "/u", false},
        RunCase{"PelmarFromAFolder", Medium::kFolder, "Pelmar.exe", "", true},
        RunCase{"InstallFromADriveRoot", Medium::kDriveRoot, "Kestrum.exe", "/s", true},
        RunCase{"RemovalFromADriveRoot", Medium::kDriveRoot, "Kestrum.exe", "/u", false},
        RunCase{"PelmarFromADriveRoot", Medium::kDriveRoot, "Pelmar.exe", "", true}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wine_tests
