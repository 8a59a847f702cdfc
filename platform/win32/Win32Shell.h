/*
 * Tells a program about its surroundings: system folders, its own path and arguments, the current
 * directory and the search path. The two optional folders report failure as nullopt, while
 * ModulePath and CurrentDirectory give an empty string.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace platform {

class Win32Shell : public Shell {
 public:
  std::optional<std::string> ProgramFilesFolder() override;
  std::string ArgumentText() override;
  std::optional<std::string> WindowsFolder() override;
  std::string ModulePath() override;
  std::string CurrentDirectory() override;
  bool SetCurrentDirectory(const std::string& folder) override;
  std::vector<std::string> SearchPathFolders() override;
};

}  // namespace platform
