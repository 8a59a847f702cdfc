#pragma once

#include <optional>
#include <string>

namespace sim {

// How Windows reads a path given to a file or process call, the one rule the simulated disk and
// the process table share so that the same text names the same file on both.
class WindowsPath {
 public:
  // The full path ("X:\a\b", "X:\" for a root) that `path` names in `currentDirectory`, as
  // GetFullPathNameA makes it: '/' is '\', repeated separators are one, "." and ".." are resolved
  // (".." stops at the root), "\a" is on the current drive, and "X:a" is relative to the current
  // directory when that is on drive X. Nothing for an empty path, a share or device path
  // ("\\..."), or a relative one while the current directory is no full path.
  static std::optional<std::string> Full(const std::string& path,
                                         const std::string& currentDirectory);
};

}  // namespace sim
