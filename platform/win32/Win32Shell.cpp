#include "platform/win32/Win32Shell.h"

#include <cstring>

#include "platform/win32/SplitArgumentText.h"
#include "platform/win32/WindowsHeaders.h"

namespace platform {

std::optional<std::string> Win32Shell::ProgramFilesFolder() {
  // The shell writes at most MAX_PATH characters, terminator included.
  std::string folder(MAX_PATH, '\0');
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT,
                              folder.data()))) {
    return std::nullopt;
  }
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

std::string Win32Shell::ArgumentText() { return SplitArgumentText(GetCommandLineA()); }

}  // namespace platform
