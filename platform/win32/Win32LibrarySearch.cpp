#include "platform/win32/Win32LibrarySearch.h"

#include <string>

#include "common/PathBuffer.h"

namespace platform {

bool LimitLibrarySearch() {
  // Looked up rather than imported: Windows 7 has it only with an update, and a program that
  // imports it would not start without one.
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  constexpr DWORD kSystem32Only = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
  if (HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
    if (auto limit = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))) {
      if (limit(kSystem32Only)) return true;
    }
  }
  SetDllDirectoryA("");
  return false;
}

HMODULE LoadSystemLibrary(const char* name) {
  if (HMODULE library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    return library;
  }
  // A Windows 7 without the update that brought the flag refuses it: the full path then.
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  std::string path(MAX_PATH, '\0');
  const UINT length = GetSystemDirectoryA(path.data(), static_cast<UINT>(path.size()));
  if (length == 0 || length >= path.size()) return nullptr;
  path.resize(length);
  return LoadLibraryExA(common::JoinPath(path, name).c_str(), nullptr, 0);
}

}  // namespace platform
