/*
 * Resolves paths purely as text, without looking at a disk. Full unifies the separators, chooses
 * the drive and the components to start from, and lets Append fold the given path onto them before
 * joining the result. StoredName works apart from that, on a single component: Full itself neither
 * trims names nor refuses bytes or devices.
 */
#include "platform/windows/WindowsPath.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "common/TextCase.h"

namespace platform {
namespace {

constexpr std::array<std::string_view, 6> kDeviceNames = {"CON", "PRN",    "AUX",
                                                          "NUL", "CONIN$", "CONOUT$"};

// Reads the first character of each text, so both must already be known to start with a drive.
bool SameDrive(const std::string& a, const std::string& b) {
  return common::UpperAscii(a[0]) == common::UpperAscii(b[0]);
}

// Windows reserves these names in every folder and with any extension.
bool IsDeviceName(const std::string& component) {
  // Only the text before the first dot counts, less its trailing blanks: "nul.tar.gz" and "con
  // .txt" are both devices.
  std::string base = common::UpperAscii(component.substr(0, component.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (std::find(kDeviceNames.begin(), kDeviceNames.end(), base) != kDeviceNames.end()) return true;
  const bool numbered = base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT"));
  // COM1 to COM9 match, while COM0 and the five-character COM10 are ordinary names.
  return numbered && base[3] >= '1' && base[3] <= '9';
}

// Adds the components of `rest` to `parts`, resolving "." and "..".
void Append(const std::string& rest, std::vector<std::string>& parts) {
  std::istringstream stream(rest);
  std::string part;
  while (std::getline(stream, part, '\\')) {
    // Leading, trailing and repeated backslashes show up here as empty parts.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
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
  // Tested after the slashes are turned, so "//server" is refused just like "\\server".
  if (text.empty() || text.starts_with("\\\\")) return std::nullopt;

  std::string drive;
  std::vector<std::string> parts;
  if (IsDriveRooted(text)) {
    drive = text.substr(0, 2);
    Append(text.substr(2), parts);
  } else {
    std::string current = currentDirectory;
    std::replace(current.begin(), current.end(), '/', '\\');
    // Even "\a" needs a usable current directory, because its drive comes from there.
    if (!IsDriveRooted(current)) return std::nullopt;
    std::vector<std::string> currentParts;
    Append(current.substr(2), currentParts);
    if (StartsWithDrive(text)) {
      // Windows keeps a current directory per drive; this reads one, so another drive's
      // relative path starts at that drive's root.
      drive = text.substr(0, 2);
      // In C:\work, "c:a" gives "c:\work\a": the letters match without regard to case, and the
      // result keeps the case of the given path.
      if (SameDrive(drive, current)) parts = currentParts;
      Append(text.substr(2), parts);
    } else {
      drive = current.substr(0, 2);
      // In C:\work, "b" gives "C:\work\b" but "\b" gives "C:\b".
      if (text.front() != '\\') parts = currentParts;
      Append(text, parts);
    }
  }

  // The root's backslash is written here and the loop adds them only between parts, so an empty
  // list still gives "C:\".
  std::string full = drive + "\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) full += '\\';
    full += parts[i];
  }
  return full;
}

std::optional<std::string> WindowsPath::StoredName(std::string component) {
  // Dots and blanks go in any mix: "a. ." becomes "a", and "..." becomes empty and so yields
  // nothing.
  while (!component.empty() && (component.back() == '.' || component.back() == ' ')) {
    component.pop_back();
  }
  // A backslash is not a refused byte, so the caller must split the path first.
  if (std::any_of(component.begin(), component.end(), IsRefusedInName)) return std::nullopt;
  if (component.empty() || IsDeviceName(component)) return std::nullopt;
  return component;
}

}  // namespace platform
