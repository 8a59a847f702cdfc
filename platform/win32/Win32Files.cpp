/*
 * Opens, creates and deletes files by path. A handle opened for reading passes to a
 * Win32InputFile, which closes it; the other two methods leave nothing open.
 */
#include "platform/win32/Win32Files.h"

#include "platform/win32/Win32InputFile.h"
#include "platform/win32/WindowsHeaders.h"

namespace platform {

std::unique_ptr<InputFile> Win32Files::OpenForReading(const std::string& path) {
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open, which is what a reader wants.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileA reports failure with INVALID_HANDLE_VALUE, not null, so a null test would miss it.
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32InputFile>(handle);
}

bool Win32Files::CreateEmpty(const std::string& path) {
  // CREATE_ALWAYS empties a file that already exists, so its contents are lost.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

bool Win32Files::Remove(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

}  // namespace platform
