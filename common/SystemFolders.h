#pragma once

#include <optional>
#include <string>

#include "common/PathBuffer.h"
#include "platform/Shell.h"

namespace common {

// The shell folders the suite's programs locate the touch driver's folder from. Resolved once,
// when constructed.
// The touch driver's folder under a base folder: "<base>\HalvoTouchWorks".
inline std::string DriverFolderIn(const std::string& base) { return base + "\\HalvoTouchWorks"; }

class SystemFolders {
 public:
  explicit SystemFolders(platform::Shell& shell);

  // Empty when the platform cannot resolve the folder or it does not fit a path buffer; the
  // paths derived from it then start with a backslash.
  const std::string& ProgramFilesPath() const { return program_files_path_; }

  // "<Program Files>\HalvoTouchWorks", or nothing when it does not fit a path buffer.
  std::optional<std::string> DriverFolder() const;

  // "<Program Files>\HalvoTouchWorks\<name>", or nothing when it does not fit a buffer of
  // `bufferSize` bytes.
  std::optional<std::string> DriverFolderFile(const std::string& name,
                                              size_t bufferSize = kPathBufferSize) const;

 private:
  std::string program_files_path_;
};

}  // namespace common
