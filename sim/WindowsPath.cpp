/*
 * Makes a path absolute by text alone, without looking at any file system. Full turns slashes into
 * backslashes, picks a drive and the starting components, lets Append resolve the rest onto them,
 * and joins the result.
 */
#include "sim/WindowsPath.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace sim {
namespace {

bool StartsWithDrive(const std::string& path) {
  // The cast matters because isalpha is undefined for negative char values.
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

bool IsDriveAbsolute(const std::string& path) {
  return StartsWithDrive(path) && path.size() >= 3 && path[2] == '\\';
}

// Both strings must be non-empty; Full calls this only after both have passed a drive check.
bool SameDrive(const std::string& a, const std::string& b) {
  return std::tolower(static_cast<unsigned char>(a[0])) ==
         std::tolower(static_cast<unsigned char>(b[0]));
}

// Adds the components of `rest` to `parts`, resolving "." and "..".
void Append(const std::string& rest, std::vector<std::string>& parts) {
  std::istringstream stream(rest);
  std::string part;
  while (std::getline(stream, part, '\\')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root ".." has nothing to remove and is dropped, so "C:\..\a" becomes "C:\a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
}

}  // namespace

std::optional<std::string> WindowsPath::Full(const std::string& path,
                                             const std::string& currentDirectory) {
  std::string text = path;
  std::replace(text.begin(), text.end(), '/', '\\');
  // Slashes are already converted, so "//server/share" is refused here as well.
  if (text.empty() || text.starts_with("\\\\")) return std::nullopt;

  std::string drive;
  std::vector<std::string> parts;
  if (IsDriveAbsolute(text)) {
    drive = text.substr(0, 2);
    Append(text.substr(2), parts);
  } else {
    std::string current = currentDirectory;
    std::replace(current.begin(), current.end(), '/', '\\');
    // The current directory matters only for paths that are not drive-absolute, so a bad one fails
    // only those.
    if (!IsDriveAbsolute(current)) return std::nullopt;
    std::vector<std::string> currentParts;
    Append(current.substr(2), currentParts);
    if (StartsWithDrive(text)) {
      // Windows keeps a current directory per drive; the simulated computer keeps one, so
      // another drive's relative path starts at that drive's root.
      drive = text.substr(0, 2);
      // With current directory "C:\a", "c:x" gives "c:\a\x", keeping the path's own drive letter,
      // while "D:x" gives "D:\x".
      if (SameDrive(drive, current)) parts = currentParts;
      Append(text.substr(2), parts);
    } else {
      drive = current.substr(0, 2);
      // A leading backslash means the root of the current drive, so the current components are
      // left out.
      if (text.front() != '\\') parts = currentParts;
      Append(text, parts);
    }
  }

  // With no components the result is the bare root, such as "C:\"; otherwise there is no trailing
  // backslash.
  std::string full = drive + "\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) full += '\\';
    full += parts[i];
  }
  return full;
}

}  // namespace sim
