#pragma once

#include <optional>
#include <string>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // The Program Files shell folder, or nothing when the platform cannot resolve it.
  virtual std::optional<std::string> ProgramFilesFolder() = 0;
  // The command line without the program's own path and the white space after it.
  virtual std::string ArgumentText() = 0;
};

}  // namespace platform
