#pragma once

#include <optional>
#include <string>

#include "common/SystemFolders.h"
#include "platform/Shell.h"

namespace installer {

inline constexpr const char* kDriverSetup = "Halvo.exe";
inline constexpr const char* kDetector = "Quorix.exe";
inline constexpr const char* kPelmar = "Pelmar.exe";

// The folders Kestrum works with, fixed for its run, and the paths it builds from them. Every
// one fits a path buffer.
struct InstallerFolders {
  std::string ModuleFolder;  // where Kestrum's own executable lies
  std::string DriverFolder;  // the touch driver's folder under Program Files

  // Nothing when a folder, or a path built from it, would not fit a path buffer.
  static std::optional<InstallerFolders> Find(platform::Shell& shell,
                                              const common::SystemFolders& folders);

  std::string ConfigurationPath() const;  // "<DriverFolder>\TOUCHCFG.TXT"
  std::string PelmarPath() const;         // "<DriverFolder>\Pelmar.exe"
  std::string DetectorCommand() const;    // "\"<DriverFolder>\Quorix.exe\""
};

}  // namespace installer
