#pragma once

#include <optional>
#include <string>

#include "platform/Shell.h"

namespace platform {

class Win32Shell : public Shell {
 public:
  std::optional<std::string> ProgramFilesFolder() override;
  std::string ArgumentText() override;
};

}  // namespace platform
