#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How Windows reads a path given to a file or process call: one rule for the simulated disk, its
// process table and the rigs that describe them, so that the same text names the same file on
// each.
class WindowsPath {
 public:
  // The full path ("X:\a\b", "X:\" for a root) that `path` names in `currentDirectory`, as
  // GetFullPathNameA makes it: '/' is '\', repeated separators are one, "." and ".." are resolved
  // (".." stops at the root), "\a" is on the current drive, and "X:a" is relative to the current
  // directory when that is on drive X. Nothing for an empty path, a share or device path
  // ("\\..."), or a relative one while the current directory is no full path.
  static std::optional<std::string> Full(const std::string& path,
                                         const std::string& currentDirectory);

  // "X:\...": a drive and a backslash, a path from that drive's root whatever the current
  // directory ("X:" alone or "X:a" is relative to it).
  static bool IsDriveRooted(std::string_view path) {
    return StartsWithDrive(path) && path.size() >= 3 && path[2] == '\\';
  }
  // "X:...": an ASCII drive letter and a colon (no byte of the code page's upper half is a
  // drive).
  static bool StartsWithDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
  }

  // A byte that no file or folder name holds: a control character or one of <>:"|?*.
  static bool IsRefusedInName(char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
  }

  // The name a file or folder gets from one component of a path: trailing dots and blanks
  // dropped. Nothing when that leaves no name, the name holds a refused byte, or it is a device
  // (CON, NUL, COM1 and the rest, whatever the extension), which no file can be.
  static std::optional<std::string> StoredName(std::string component);
};

}  // namespace platform
