#include "platform/win32/Win32Shell.h"

#include <cstring>

#include "platform/win32/Win32LibrarySearch.h"
#include "platform/win32/WindowsHeaders.h"
#include "platform/windows/SplitArgumentText.h"
#include "platform/windows/SplitSearchPath.h"

namespace platform {

// The shell's library is loaded from the system folder, not imported: the libraries it needs are
// not all ones that Windows always takes from there, and a program's imports are looked for
// beside it before it can limit the search.
std::optional<std::string> Win32Shell::ProgramFilesFolder() {
  using GetFolderPathFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
  HMODULE shell = LoadSystemLibrary("shell32.dll");
  if (shell == nullptr) return std::nullopt;
  auto getFolderPath = reinterpret_cast<GetFolderPathFunction>(
      reinterpret_cast<void*>(GetProcAddress(shell, "SHGetFolderPathA")));
  // The shell writes at most MAX_PATH characters, terminator included.
  std::string folder(MAX_PATH, '\0');
  const bool found =
      getFolderPath != nullptr && SUCCEEDED(getFolderPath(nullptr, CSIDL_PROGRAM_FILES, nullptr,
                                                          SHGFP_TYPE_CURRENT, folder.data()));
  FreeLibrary(shell);
  if (!found) return std::nullopt;
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

std::string Win32Shell::ArgumentText() { return SplitArgumentText(GetCommandLineA()); }

std::optional<std::string> Win32Shell::WindowsFolder() {
  std::string folder(MAX_PATH, '\0');
  const UINT length = GetWindowsDirectoryA(folder.data(), static_cast<UINT>(folder.size()));
  if (length == 0 || length >= folder.size()) return std::nullopt;
  folder.resize(length);
  return folder;
}

std::string Win32Shell::ModulePath() {
  // A full buffer means the path was cut; grow it until the whole path fits.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string Win32Shell::CurrentDirectory() {
  const DWORD size = GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return {};
  std::string folder(size, '\0');
  folder.resize(GetCurrentDirectoryA(size, folder.data()));
  return folder;
}

bool Win32Shell::SetCurrentDirectory(const std::string& folder) {
  return SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

std::vector<std::string> Win32Shell::SearchPathFolders() {
  // Asked for its size first; the variable may grow between the calls, so ask again until the
  // value fits.
  DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
  std::string text;
  while (size != 0) {
    text.assign(size, '\0');
    const DWORD length = GetEnvironmentVariableA("PATH", text.data(), size);
    if (length < size) {
      text.resize(length);
      break;
    }
    size = length;
  }
  if (size == 0) return {};
  return SplitSearchPath(text);
}

}  // namespace platform
