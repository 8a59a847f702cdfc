#include "platform/win32/Win32RegistryKey.h"

namespace platform {

bool Win32RegistryKey::SetString(const std::string& name, const std::string& data) {
  const DWORD size = static_cast<DWORD>(data.size() + 1);
  return RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        size) == ERROR_SUCCESS;
}

bool Win32RegistryKey::HasValue(const std::string& name) {
  return RegQueryValueExA(key_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool Win32RegistryKey::DeleteValue(const std::string& name) {
  return RegDeleteValueA(key_, name.c_str()) == ERROR_SUCCESS;
}

}  // namespace platform
