#include "platform/win32/Win32InputFile.h"

#include <algorithm>

#include "platform/win32/WindowsHeaders.h"

namespace platform {

Win32InputFile::~Win32InputFile() { CloseHandle(handle_); }

size_t Win32InputFile::Read(char* buffer, size_t size) {
  // ReadFile counts in 32 bits; a larger request simply reads less.
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, MAXDWORD));
  DWORD read = 0;
  if (!ReadFile(handle_, buffer, wanted, &read, nullptr)) return 0;
  return read;
}

bool Win32InputFile::Rewind() {
  LARGE_INTEGER start{};
  return SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) != FALSE;
}

}  // namespace platform
