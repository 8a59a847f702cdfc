#include "platform/win32/Win32LibrarySearch.h"

#include "platform/win32/WindowsHeaders.h"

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

}  // namespace platform
