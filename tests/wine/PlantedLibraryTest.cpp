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

// LibrarySearchProbe.exe, with libraries planted beside it or in its current directory.
class LibrarySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = TempFolder() + "library-search";
    program_ = root + "\\Program";
    current_ = root + "\\Current";
    for (const std::string& folder : {root, program_, current_}) {
      CreateDirectoryA(folder.c_str(), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(KestrumStage::Copy(LIBRARY_SEARCH_PROBE, program_ + "\\Probe.exe"));
  }

  void TearDown() override { RemovePlanted(); }

  void RemovePlanted() const {
    for (const std::string& folder : {program_, current_}) {
      for (const std::string& name : PlantedNames()) {
        DeleteFileA(common::JoinPath(folder, name).c_str());
        DeleteFileA((common::JoinPath(folder, name) + ".loaded").c_str());
      }
    }
  }

  // How many of the planted names the probe loaded.
  std::optional<DWORD> Probe(bool limited) const {
    std::string commandLine = "\"" + program_ + "\\Probe.exe\"";
    if (limited) commandLine += " limited";
    for (const std::string& name : PlantedNames()) commandLine += " " + name;
    return RunToEnd(commandLine, current_);
  }

  std::string program_;
  std::string current_;
};

// Windows looks in the program's folder first, and in the current directory after the system
// folder: the names planted are found there by a program that does not limit the search (the
// system libraries' beside the program, the others in the current directory as well), and by
// none that does, while the system libraries still load from the system folder.
TEST_F(LibrarySearchTest, OnceLimitedOnlyTheSystemFolderIsSearched) {
  struct Case {
    bool besideTheProgram;
    bool inTheCurrentDirectory;
    bool limited;
    size_t marksBesideTheProgram;
    size_t marksInTheCurrentDirectory;
    DWORD loaded;
  };
  constexpr size_t kAll = kDriverLibraries.size() + kSystemLibraries.size();
  constexpr DWORD kSystem = kSystemLibraries.size();
  for (const Case& c : {
           Case{true, false, false, kAll, 0, kAll},
           Case{false, true, false, 0, kDriverLibraries.size(), kAll},
           Case{true, true, true, 0, 0, kSystem},
           Case{false, false, true, 0, 0, kSystem},
       }) {
    SCOPED_TRACE(::testing::Message() << "beside " << c.besideTheProgram << ", current "
                                      << c.inTheCurrentDirectory << ", limited " << c.limited);
    if (c.besideTheProgram) {
      ASSERT_NO_FATAL_FAILURE(Plant(program_));
    }
    if (c.inTheCurrentDirectory) {
      ASSERT_NO_FATAL_FAILURE(Plant(current_));
    }

    EXPECT_EQ(Probe(c.limited), std::optional<DWORD>(c.loaded));
    EXPECT_EQ(Marks(program_).size(), c.marksBesideTheProgram)
        << ::testing::PrintToString(Marks(program_));
    EXPECT_EQ(Marks(current_).size(), c.marksInTheCurrentDirectory)
        << ::testing::PrintToString(Marks(current_));
    RemovePlanted();
  }
}

// The drive that shows a folder as a stick's root. Wine's drives are links in its prefix, made
// here by the host's own ln and rm, which Wine starts like programs of its own (with no handle to
// wait on: the drive is watched instead).
class StickDrive {
 public:
  static constexpr char kRoot[] = "E:\\";

  ~StickDrive() {
    if (!link_.empty()) Change("/bin/rm -f \"" + link_ + "\"", false);
  }

  // True once the drive shows the folder's `probe` file.
  bool Show(const std::string& folder, const std::string& probe) {
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    const std::wstring wide(folder.begin(), folder.end());
    char* target = unixFileName != nullptr ? unixFileName(wide.c_str()) : nullptr;
    char prefix[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    if (target == nullptr || length == 0 || length >= MAX_PATH) return false;
    link_ = std::string(prefix) + "/dosdevices/e:";
    probe_ = std::string(kRoot) + probe;
    const std::string command = "/bin/ln -sfn \"" + std::string(target) + "\" \"" + link_ + "\"";
    HeapFree(GetProcessHeap(), 0, target);
    return Change(command, true);
  }

 private:
  static constexpr DWORD kPollMs = 20;

  bool Change(std::string command, bool shown) const {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
      return false;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    for (DWORD waited = 0; waited < kRunTimeoutMs; waited += kPollMs) {
      if (Exists(probe_) == shown) return true;
      Sleep(kPollMs);
    }
    return false;
  }

  std::string link_;
  std::string probe_;
};

// Where the medium lies: a folder, or the root of a drive.
enum class Medium { kFolder, kDriveRoot };
// What runs from the medium.
enum class Action { kInstall, kRemoval, kPelmar };

struct RunCase {
  const char* name;
  Medium medium;
  Action action;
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
      ASSERT_TRUE(stick_.Show(setup_, "Kestrum.exe")) << "the drive shows the medium";
      medium_ = StickDrive::kRoot;
    }
  }

  void TearDown() override {
    KillAll("Pelmar.exe");
    KillAll("Kestrum.exe");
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
  StickDrive stick_;
  std::optional<driver::StateFile> state_;
};

TEST_P(PlantedLibraryTest, NoPlantedLibraryIsLoadedAndTheWorkIsDone) {
  const Action action = GetParam().action;
  const std::string command = action == Action::kPelmar
                                  ? "\"" + common::JoinPath(medium_, "Pelmar.exe") + "\""
                                  : "\"" + common::JoinPath(medium_, "Kestrum.exe") + "\" " +
                                        (action == Action::kInstall ? "/s" : "/u");
  EXPECT_EQ(RunToEnd(command, elsewhere_), 0u) << command;

  EXPECT_EQ(Marks(setup_), std::vector<std::string>{}) << "planted on the medium";
  EXPECT_EQ(Marks(elsewhere_), std::vector<std::string>{}) << "planted in the current directory";

  if (action == Action::kRemoval) {
    EXPECT_FALSE(Exists(kMarker)) << "no load";
  } else {
    EXPECT_EQ(FileSize(kMarker), std::optional<ULONGLONG>(0)) << "Pelmar's load ran";
    const std::optional<sim::DriverSetup> driver = state_->Load();
    ASSERT_TRUE(driver && driver->screens.size() == 1);
    EXPECT_EQ(driver->screens[0].beep.Frequency, kConfiguredFrequency)
        << "the load reached the driver";
  }
  if (action != Action::kPelmar) {
    // Kestrum's folder is the medium's, a drive's root with its backslash: the driver's setup
    // beside it started from there, in the medium's folder to install and in the driver's to
    // remove.
    const std::string folder = action == Action::kInstall ? medium_ : std::string(kDriverFolder);
    const std::string started = Lower(common::JoinPath(medium_, "Halvo.exe") + "|" + folder + "|" +
                                      (action == Action::kInstall ? "/s" : "/u"));
    EXPECT_EQ(Records(record_, "Halvo.exe"), std::vector<std::string>{started});
  }
}

INSTANTIATE_TEST_SUITE_P(
    FromTheMedium, PlantedLibraryTest,
    ::testing::Values(RunCase{"InstallFromAFolder", Medium::kFolder, Action::kInstall},
                      RunCase{"RemovalFromAFolder", Medium::kFolder, Action::kRemoval},
                      RunCase{"PelmarFromAFolder", Medium::kFolder, Action::kPelmar},
                      RunCase{"InstallFromADriveRoot", Medium::kDriveRoot, Action::kInstall},
                      RunCase{"RemovalFromADriveRoot", Medium::kDriveRoot, Action::kRemoval},
                      RunCase{"PelmarFromADriveRoot", Medium::kDriveRoot, Action::kPelmar}),
    [](const ::testing::TestParamInfo<RunCase>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace wine_tests
