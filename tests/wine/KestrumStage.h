#pragma once

// Kestrum.exe staged on a setup medium with stand-ins for the driver setup, the detector and
// Pelmar, against the real registry. The stand-ins record how they were started.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "installer/RegistryNames.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/PelmarPaths.h"
#include "tests/wine/ProcessList.h"

namespace wine_tests {

// Kestrum's registry entries and the driver's service key, gone as before an installation.
inline void RemoveSuiteRegistryEntries() {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Norvik");
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Norvik");
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, installer::kServiceKey);
  HKEY run = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, installer::kRunKey, 0, KEY_ALL_ACCESS, &run) ==
      ERROR_SUCCESS) {
    RegDeleteValueA(run, installer::kDetectorValue);
    RegCloseKey(run);
  }
}

class KestrumStage {
 protected:
  // Fresh folders, the programs copied in place, and none of Kestrum's registry entries.
  void Prepare(const std::string& name) {
    root_ = TempFolder() + name;
    setup_ = root_ + "\\Setup";
    elsewhere_ = root_ + "\\Elsewhere";
    record_ = root_ + "\\record.txt";
    for (const std::string& folder : {root_, setup_, elsewhere_, std::string(kDriverFolder)}) {
      CreateDirectoryA(folder.c_str(), nullptr);
    }
    DeleteFileA(record_.c_str());
    ASSERT_TRUE(SetEnvironmentVariableA("SUITE_STANDIN_RECORD", record_.c_str()));
    Copy(KESTRUM_EXE, setup_ + "\\Kestrum.exe");
    Copy(DRIVER_SETUP_STANDIN, setup_ + "\\Halvo.exe");
    Copy(PELMAR_STANDIN, setup_ + "\\Pelmar.exe");
    Copy(DETECTOR_STANDIN, Detector());
    RemoveSuiteRegistryEntries();
  }

  void Tidy() {
    KillAll("Quorix.exe");
    RemoveSuiteRegistryEntries();
    for (const std::string& file : {Detector(), std::string(kDriverFolder) + "\\Pelmar.exe"}) {
      DeleteFileA(file.c_str());
    }
  }

 public:
  static void Copy(const std::string& hostFrom, const std::string& to) {
    ASSERT_TRUE(CopyFileA(WindowsPath(hostFrom).c_str(), to.c_str(), FALSE)) << to;
  }

 protected:
  static std::string Detector() { return std::string(kDriverFolder) + "\\Quorix.exe"; }

  std::optional<DWORD> RunKestrum(const std::string& arguments) {
    return RunToEnd("\"" + setup_ + "\\Kestrum.exe\" " + arguments, elsewhere_);
  }

  std::string root_;
  std::string setup_;
  std::string elsewhere_;
  std::string record_;
};

}  // namespace wine_tests
