// Kestrum.exe and Video.exe against the real registry and real processes, with stand-ins for the
// driver setup, the detector and Pelmar; and ProcessControl on the real process list.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "installer/ProcessControl.h"
#include "installer/RegistryNames.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Ui.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/KestrumStage.h"
#include "tests/wine/ProcessList.h"

namespace installer {
namespace {

using wine_tests::kDriverFolder;
using wine_tests::KestrumStage;
using wine_tests::Launch;
using wine_tests::Lower;
using wine_tests::ProcessesNamed;
using wine_tests::RunToEnd;
using wine_tests::WindowsPath;

constexpr DWORD kRunTimeoutMs = wine_tests::kRunTimeoutMs;
// Pause between two looks at the record file while a test waits for a process it has no handle to.
constexpr DWORD kPollMs = 20;

// Reads a string value below HKEY_LOCAL_MACHINE. RRF_RT_REG_SZ makes a value of another type fail
// like a missing one, and so does text that does not fit in 1024 bytes with its terminator, so
// nullopt covers all three cases.
std::optional<std::string> RegistryValue(const char* key, const char* name) {
  char data[1024] = {};
  DWORD size = sizeof(data);
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // RegGetValueA ends the string with a null even when the stored data has none, so the buffer can
  // be read as a C string.
  return std::string(data);
}

// Any failure to open counts as absent, a refused access as well as a missing key.
bool KeyExists(const char* key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

// One line of the record file, split at its first two bars: "C:\a\Halvo.exe|C:\b|/S" gives the
// executable, the current directory and the arguments.
struct Record {
  std::string module;
  std::string directory;
  std::string arguments;
};

class InstallerEndToEndTest : public ::testing::Test, protected KestrumStage {
 protected:
  // A fatal assertion inside Prepare returns from Prepare alone; the wrapper turns it into a
  // failure of SetUp, which keeps the test body from running on a half-built stage.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Prepare("kestrum-e2e")); }
  void TearDown() override { Tidy(); }

  // The stand-ins' lines whose executable has that file name.
  std::vector<Record> Records(const std::string& image) const {
    std::vector<Record> found;
    // Without a record file the first getline fails and the result is empty, which is how a test
    // sees that nothing was started.
    std::ifstream in(record_);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      Record r;
      std::getline(fields, r.module, '|');
      std::getline(fields, r.directory, '|');
      // Read to the end of the line, so a bar within the arguments stays part of them.
      std::getline(fields, r.arguments);
      // The leading backslash makes the whole file name match: "Halvo.exe" does not find
      // "OtherHalvo.exe". Matches keep the order of the file, which tests rely on when they index
      // the result.
      if (Lower(r.module).ends_with("\\" + Lower(image))) found.push_back(r);
    }
    return found;
  }
};

TEST_F(InstallerEndToEndTest, InstallStopsAndRestartsTheDetectorAndRecordsTheInstallation) {
  HANDLE oldDetector = Launch("\"" + Detector() + "\"", kDriverFolder);
  ASSERT_NE(oldDetector, nullptr);

  EXPECT_EQ(RunKestrum("/s"), 0u);

  // A zero timeout asks for the state without waiting, so the old detector must already be gone
  // when Kestrum returns.
  EXPECT_EQ(WaitForSingleObject(oldDetector, 0), WAIT_OBJECT_0) << "the running detector ended";
  CloseHandle(oldDetector);
  EXPECT_EQ(ProcessesNamed("Quorix.exe").size(), 1u) << "and a new one runs";
  EXPECT_EQ(RegistryValue(kInstallerKey, kConfigurationValue),
            "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT");
  EXPECT_EQ(RegistryValue(kInstallerKey, kPelmarValue),
            "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe");
  // The Run value carries quotes because the path contains spaces; the two values above are bare
  // paths.
  EXPECT_EQ(RegistryValue(kRunKey, kDetectorValue),
            "\"C:\\Program Files\\HalvoTouchWorks\\Quorix.exe\"");
  EXPECT_TRUE(KeyExists(kServiceKey));

  const std::vector<Record> setups = Records("Halvo.exe");
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_EQ(setups[0].arguments, "/S");
  // Kestrum itself was started in elsewhere_, so this directory is one it chose for the setup.
  EXPECT_EQ(Lower(setups[0].directory), Lower(setup_));
  const std::vector<Record> pelmars = Records("Pelmar.exe");
  ASSERT_EQ(pelmars.size(), 1u) << "Pelmar ran once, before Kestrum ended";
  EXPECT_EQ(Lower(pelmars[0].directory), Lower(kDriverFolder));
  EXPECT_EQ(pelmars[0].arguments, "");
}

TEST_F(InstallerEndToEndTest, PelmarRanOfAnotherTypeKeepsPelmarFromRunning) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInstallerKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The number is stored under the name before Kestrum runs. The driver setup still runs once;
  // Pelmar alone is held back.
  const DWORD one = 1;
  RegSetValueExA(key, kPelmarRanValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                 sizeof(one));
  RegCloseKey(key);
  EXPECT_EQ(RunKestrum(""), 0u);
  EXPECT_EQ(Records("Halvo.exe").size(), 1u);
  EXPECT_TRUE(Records("Pelmar.exe").empty());
}

TEST_F(InstallerEndToEndTest, RemovalWithTheDriverGoneRemovesKestrumsEntries) {
  // Removal needs an installation to undo, so this run also accounts for the first of the two
  // setup records below.
  ASSERT_EQ(RunKestrum(""), 0u);
  ASSERT_TRUE(KeyExists(kInstallerKey));

  EXPECT_EQ(RunKestrum("/u"), 0u);
  EXPECT_TRUE(ProcessesNamed("Quorix.exe").empty()) << "stopped and not started again";
  EXPECT_FALSE(KeyExists(kServiceKey));
  EXPECT_FALSE(KeyExists(kInstallerKey));
  // The installer key goes, but its parent stays.
  EXPECT_TRUE(KeyExists("SOFTWARE\\Norvik"));
  EXPECT_FALSE(RegistryValue(kRunKey, kDetectorValue));
  const std::vector<Record> setups = Records("Halvo.exe");
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_EQ(setups[1].arguments, "/U");
  // The install ran the setup from the medium's folder; the removal runs it in the driver's
  // folder.
  EXPECT_EQ(Lower(setups[1].directory), Lower(kDriverFolder));
}

// A stable key cannot be created below a volatile one: the installer key cannot be made.
TEST_F(InstallerEndToEndTest, WithoutItsKeyKestrumEndsWithOneAndTheDetectorStaysStopped) {
  HKEY key = nullptr;
  // Prepare has deleted this key, which matters: RegCreateKeyExA opens an existing key as it is
  // and ignores the volatile option.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Norvik", 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Closing the handle does not delete a volatile key, so it is still in the way when Kestrum
  // runs; Tidy removes it.
  RegCloseKey(key);
  HANDLE detector = Launch("\"" + Detector() + "\"", kDriverFolder);
  ASSERT_NE(detector, nullptr);

  EXPECT_EQ(RunKestrum(""), 1u);
  EXPECT_EQ(WaitForSingleObject(detector, 0), WAIT_OBJECT_0);
  CloseHandle(detector);
  EXPECT_TRUE(ProcessesNamed("Quorix.exe").empty());
  EXPECT_FALSE(KeyExists(kInstallerKey));
  // The failure comes after the detector was stopped but before the driver setup is started.
  EXPECT_TRUE(Records("Halvo.exe").empty());
}

TEST_F(InstallerEndToEndTest, VideoStartsPelmarFromTheDriverFolderAndEndsAtOnce) {
  // No Kestrum run puts Pelmar in the driver folder here, so the test does. Video lies in
  // elsewhere_ and starts in root_, neither of which holds a Pelmar.
  Copy(PELMAR_STANDIN, std::string(kDriverFolder) + "\\Pelmar.exe");
  Copy(VIDEO_EXE, elsewhere_ + "\\Video.exe");
  EXPECT_EQ(RunToEnd("\"" + elsewhere_ + "\\Video.exe\" DEBUG", root_), 0u);
  std::vector<Record> pelmars;
  // Video does not wait for Pelmar, so its line may appear after Video has ended.
  for (DWORD waited = 0; pelmars.empty() && waited < kRunTimeoutMs; waited += kPollMs) {
    Sleep(kPollMs);
    pelmars = Records("Pelmar.exe");
  }
  ASSERT_EQ(pelmars.size(), 1u);
  EXPECT_EQ(Lower(pelmars[0].module), Lower(std::string(kDriverFolder) + "\\Pelmar.exe"));
  EXPECT_EQ(Lower(pelmars[0].directory), Lower(kDriverFolder));
  // Video's own DEBUG argument is not passed on.
  EXPECT_EQ(pelmars[0].arguments, "");
}

// ProcessControl on the real process list: two detectors, named in other letter cases.
TEST_F(InstallerEndToEndTest, FindByNameHoldsTheLastMatchRegardlessOfCase) {
  Copy(DETECTOR_STANDIN, elsewhere_ + "\\QUORIX.EXE");
  HANDLE first = Launch("\"" + Detector() + "\"", kDriverFolder);
  HANDLE second = Launch("\"" + elsewhere_ + "\\QUORIX.EXE\"", elsewhere_);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Taken before anything is ended, because the order of this list decides which detector is
  // expected to survive.
  const std::vector<DWORD> listed = ProcessesNamed("Quorix.exe");
  ASSERT_EQ(listed.size(), 2u);

  platform::Win32Processes processes;
  platform::Win32Ui ui;
  // The name must match whole: without its extension it finds nothing.
  EXPECT_FALSE(ProcessControl::FindByName(processes, ui, "Quorix").HoldsProcess());
  ProcessControl found = ProcessControl::FindByName(processes, ui, "qUORIX.exe");
  ASSERT_TRUE(found.IsRunning());
  found.Terminate();
  EXPECT_TRUE(found.WaitForEnd(kRunTimeoutMs));
  EXPECT_FALSE(found.IsRunning());
  // The survivor is the first one listed, whichever of the two was started first.
  EXPECT_EQ(ProcessesNamed("Quorix.exe"), std::vector<DWORD>{listed.front()})
      << "the later one in the list ended";
  CloseHandle(first);
  CloseHandle(second);
}

// The rule the simulated computer follows for a bare name: the starter's own folder, then its
// current directory; the new process's current directory plays no part.
TEST_F(InstallerEndToEndTest, ABareNameIsLookedForBesideTheStarterThenInItsCurrentDirectory) {
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  // Cut before the last backslash: "Z:\b\t.exe" gives "Z:\b".
  const std::string ownFolder = std::string(module).substr(0, std::string(module).rfind('\\'));
  char saved[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, saved);
  platform::Win32Processes processes;
  auto startProbe = [&] {
    // root_ is the current directory the new process is to get, not a place to look for it.
    auto started = processes.Start("SearchProbe.exe", root_, true);
    if (started) {
      processes.Close(started->process);
      processes.Close(started->thread);
    }
    return started.has_value();
  };

  Copy(PELMAR_STANDIN, root_ + "\\SearchProbe.exe");
  EXPECT_FALSE(startProbe()) << "not from the new process's directory";

  Copy(PELMAR_STANDIN, elsewhere_ + "\\SearchProbe.exe");
  ASSERT_TRUE(SetCurrentDirectoryA(elsewhere_.c_str()));
  EXPECT_TRUE(startProbe());
  // All three folders now hold a copy, so the recorded path shows which one wins.
  Copy(PELMAR_STANDIN, ownFolder + "\\SearchProbe.exe");
  EXPECT_TRUE(startProbe());
  // The current directory belongs to the whole test process, so it is put back before an assertion
  // below can leave the test.
  SetCurrentDirectoryA(saved);
  DeleteFileA((ownFolder + "\\SearchProbe.exe").c_str());

  const std::vector<Record> probes = Records("SearchProbe.exe");
  // The first attempt started nothing and left no line, so index 0 is the start from elsewhere_.
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(Lower(probes[0].module), Lower(elsewhere_ + "\\SearchProbe.exe"));
  EXPECT_EQ(Lower(probes[1].module), Lower(ownFolder + "\\SearchProbe.exe"));
  EXPECT_EQ(Lower(probes[1].directory), Lower(root_));
}

}  // namespace
}  // namespace installer
