/*
 * Creates, opens and deletes keys by their path below HKEY_LOCAL_MACHINE. An HKEY obtained here
 * passes straight to a Win32RegistryKey, which closes it; a failure comes back as null or false,
 * without the system's error code.
 */
#include "platform/win32/Win32Registry.h"

#include "platform/win32/Win32RegistryKey.h"
#include "platform/win32/WindowsHeaders.h"

namespace platform {

std::unique_ptr<RegistryKey> Win32Registry::CreateKey(const std::string& path) {
  HKEY key = nullptr;
  // A key that already exists is opened with its contents kept.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return std::make_unique<Win32RegistryKey>(key);
}

std::unique_ptr<RegistryKey> Win32Registry::OpenKey(const std::string& path, Access access) {
  HKEY key = nullptr;
  const REGSAM rights = access == Access::kRead ? KEY_READ : KEY_ALL_ACCESS;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, rights, &key) != ERROR_SUCCESS) {
    return nullptr;
  }
  return std::make_unique<Win32RegistryKey>(key);
}

bool Win32Registry::DeleteKey(const std::string& path) {
  // Fails while the key still has subkeys, so those must be deleted first.
  return RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str()) == ERROR_SUCCESS;
}

}  // namespace platform
