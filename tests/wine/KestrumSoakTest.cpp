// Kestrum.exe run a hundred times in a row against the real registry and process list, with the
// stand-ins of the installer's end-to-end test: whatever it leaves behind after the first run it
// must leave after the last one too, and nothing more.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "installer/RegistryNames.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/KestrumStage.h"
#include "tests/wine/ProcessList.h"
#include "tests/wine/ProcessResources.h"

namespace wine_tests {
namespace {

constexpr int kRuns = 100;
constexpr char kNorvikKey[] = "SOFTWARE\\Norvik";
constexpr char kDetectorImage[] = "quorix.exe";
// Long enough for any key or value name and for the values Kestrum writes.
constexpr DWORD kNameLimit = 16384;
constexpr DWORD kDataLimit = 4096;

// Every key below `path`, and every value with its type and bytes, by full name.
void ReadTree(HKEY root, const std::string& path, std::map<std::string, std::string>& tree) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  tree[path + "\\"] = "key";
  std::string name(kNameLimit, '\0');
  std::string data(kDataLimit, '\0');
  for (DWORD i = 0;; ++i) {
    DWORD nameSize = kNameLimit;
    DWORD dataSize = kDataLimit;
    DWORD type = 0;
    if (RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type,
                      reinterpret_cast<BYTE*>(data.data()), &dataSize) != ERROR_SUCCESS) {
      break;
    }
    tree[path + "\\[" + name.substr(0, nameSize) + "]"] =
        std::to_string(type) + ":" + data.substr(0, dataSize);
  }
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    DWORD nameSize = kNameLimit;
    if (RegEnumKeyExA(key, i, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    subkeys.push_back(name.substr(0, nameSize));
  }
  RegCloseKey(key);
  for (const std::string& subkey : subkeys) ReadTree(root, path + "\\" + subkey, tree);
}

// What the system holds after a run: the processes by image with their handles, and the registry
// keys the suite uses (the Run key whole, so a value under another name would show too).
struct Leftovers {
  std::map<std::string, int> processes;
  std::map<std::string, uint32_t> handles;
  std::map<std::string, std::string> registry;
};

Leftovers Survey() {
  Leftovers found;
  const std::map<DWORD, uint32_t> handles = HandleCounts();
  for (const ListedProcess& process : ListProcesses()) {
    const std::string image = Lower(process.image);
    ++found.processes[image];
    // The detector is a new process after every run, started without waiting and still starting
    // up while this looks: its handles are its own start's (measured 13 to 15), not leftovers.
    if (image == kDetectorImage) continue;
    if (const auto count = handles.find(process.id); count != handles.end()) {
      found.handles[image] += count->second;
    }
  }
  ReadTree(HKEY_LOCAL_MACHINE, kNorvikKey, found.registry);
  ReadTree(HKEY_LOCAL_MACHINE, installer::kRunKey, found.registry);
  ReadTree(HKEY_LOCAL_MACHINE, installer::kServiceKey, found.registry);
  return found;
}

class KestrumSoakTest : public ::testing::Test, protected KestrumStage {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Prepare("kestrum-soak")); }
  void TearDown() override { Tidy(); }

  // How many times the stand-in of that image was started. The detector is not waited for, and
  // the next run may stop it before it has written its line, so it is not counted.
  int Starts(const std::string& image) const {
    std::ifstream in(record_);
    int starts = 0;
    for (std::string line; std::getline(in, line);) {
      const std::string module = Lower(line.substr(0, line.find('|')));
      if (module.ends_with("\\" + Lower(image))) ++starts;
    }
    return starts;
  }
};

TEST_F(KestrumSoakTest, AHundredRunsLeaveWhatOneRunLeaves) {
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunKestrum("/s"), 0u);
  const Leftovers first = Survey();
  ASSERT_EQ(first.processes.count(kDetectorImage), 1u) << "one run leaves the detector running";
  ASSERT_EQ(first.processes.at(kDetectorImage), 1);

  for (int run = 2; run <= kRuns; ++run) {
    ASSERT_EQ(RunKestrum("/s"), 0u) << "run " << run;
  }
  const Leftovers last = Survey();
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  EXPECT_EQ(Starts("Halvo.exe"), kRuns);
  EXPECT_EQ(Starts("Pelmar.exe"), kRuns);
  EXPECT_EQ(last.processes, first.processes);
  EXPECT_EQ(last.handles, first.handles);
  EXPECT_EQ(last.registry, first.registry);
  std::cout << kRuns << " runs in " << seconds << " s; registry entries " << last.registry.size()
            << "; processes and their handles after the last run:";
  for (const auto& [image, count] : last.processes) {
    std::cout << " " << image << " x" << count;
    if (const auto handles = last.handles.find(image); handles != last.handles.end()) {
      std::cout << " (" << handles->second << " handles)";
    }
  }
  std::cout << "\n";
}

}  // namespace
}  // namespace wine_tests
