#pragma once

#include <optional>
#include <string>

#include "common/PathBuffer.h"
#include "platform/Shell.h"

namespace common {

// The touch driver's folder under a base folder: "<base>\HalvoTouchWorks".
inline std::string DriverFolderIn(const std::string& base) {
  return JoinPath(base, "HalvoTouchWorks");
}

// The shell folders the suite's programs locate the touch driver's folder from. Resolved once,
// when constructed.
//
// The one rule of the three programs for the driver's folder: it exists only under a usable
// Program Files folder, one that the shell gave, that is a full path ("X:\..." or "\\server\...")
// and that leaves room in the caller's buffer for the path built from it. Without one there is
// no driver folder and nothing is built from it: an empty or relative base would turn
// "\HalvoTouchWorks\..." into a path on whatever drive is current, where anybody may plant a
// program or a configuration. Kestrum then refuses to run, Pelmar reads no default configuration
// and leaves no marker, and video starts only the Pelmar beside it.
class SystemFolders {
 public:
  explicit SystemFolders(platform::Shell& shell);

  // The Program Files folder when it is usable (above), else empty.
  const std::string& ProgramFilesPath() const { return program_files_path_; }

  // "<Program Files>\HalvoTouchWorks", or nothing without a usable Program Files folder or when
  // it does not fit a buffer of `bufferSize` bytes.
  std::optional<std::string> DriverFolder(size_t bufferSize = kPathBufferSize) const;

  // "<Program Files>\HalvoTouchWorks\<name>", or nothing as for DriverFolder().
  std::optional<std::string> DriverFolderFile(const std::string& name,
                                              size_t bufferSize = kPathBufferSize) const;

 private:
  std::string program_files_path_;
};

}  // namespace common
