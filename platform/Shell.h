#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // The Program Files shell folder, or nothing when the platform cannot resolve it.
  virtual std::optional<std::string> ProgramFilesFolder() = 0;
  // The command line without the program's own path and the white space after it.
  virtual std::string ArgumentText() = 0;
  // The Windows folder, or nothing when the platform cannot give it.
  virtual std::optional<std::string> WindowsFolder() = 0;
  // The full path of the running program's own executable.
  virtual std::string ModulePath() = 0;
  virtual std::string CurrentDirectory() = 0;
  // False when the folder does not exist; the current directory then stays.
  virtual bool SetCurrentDirectory(const std::string& folder) = 0;
  // The folders of the search path (the PATH variable) in order, empty items left out; none
  // when the variable is not set.
  virtual std::vector<std::string> SearchPathFolders() = 0;
};

}  // namespace platform
