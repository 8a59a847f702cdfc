#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/windows/WindowsPath.h"

namespace common {

// Paths travel in fixed buffers of the platform's path size (terminating zero included).
inline constexpr size_t kPathBufferSize = 260;

// The text when it fits a buffer of `bufferSize` bytes with its terminating zero. A path that
// does not fit is refused rather than cut: a cut path names another file.
inline std::optional<std::string> FitBuffer(std::string text, size_t bufferSize) {
  if (text.size() >= bufferSize) return std::nullopt;
  return text;
}

// The one rule for a name in a folder: `folder` and `name` with one backslash between them,
// whatever separators the folder ends in ("C:\" + "a.exe" is "C:\a.exe").
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  const size_t last = folder.find_last_not_of('\\');
  return folder.substr(0, last == std::string::npos ? 0 : last + 1) + "\\" + name;
}

// "<folder>\<name>" in double quotation marks, as a command line names a program.
inline std::string QuotedPath(const std::string& folder, const std::string& name) {
  return "\"" + JoinPath(folder, name) + "\"";
}

// A path that names the same place whatever the current drive and directory: "X:\..." or a
// "\\server\..." share.
inline bool IsFullPath(const std::string& path) {
  return platform::WindowsPath::IsDriveRooted(path) ||
         (path.size() > 2 && path.starts_with("\\\\"));
}

// The path without its last component, as PathRemoveFileSpecA leaves it: a drive's root keeps
// its backslash ("C:\a.exe" -> "C:\"), a bare name leaves nothing.
inline std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 2 && path[1] == ':' ? 3 : slash);
}

}  // namespace common
