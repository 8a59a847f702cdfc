#pragma once

// Files as the Wine end-to-end tests see them.

#include <optional>
#include <string>

#include "platform/win32/WindowsHeaders.h"

namespace wine_tests {

// Build folders are host paths; Wine shows the host's root as drive Z:.
inline std::string WindowsPath(std::string hostPath) {
  for (char& c : hostPath) {
    if (c == '/') c = '\\';
  }
  return "Z:" + hostPath;
}

// Pelmar.exe of this build, or empty when the test was built without it.
inline std::string PelmarPath() {
#ifdef PELMAR_EXE
  return WindowsPath(PELMAR_EXE);
#else
  return "";
#endif
}

// The temporary folder, with its closing backslash.
inline std::string TempFolder() {
  std::string temp(MAX_PATH + 1, '\0');
  temp.resize(GetTempPathA(static_cast<DWORD>(temp.size()), temp.data()));
  return temp;
}

inline bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::optional<ULONGLONG> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

}  // namespace wine_tests
