/*
 * Gives an open registry key handle one owner, and reads and changes the key's values through it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/win32/WindowsHeaders.h"

namespace platform {

// An open HKEY, closed once when this object goes.
class Win32RegistryKey : public RegistryKey {
 public:
  // Takes the handle over; it must be open, since the destructor closes it without a test.
  explicit Win32RegistryKey(HKEY key) : key_(key) {}
  ~Win32RegistryKey() override { RegCloseKey(key_); }
  // A copy would close the same handle a second time.
  Win32RegistryKey(const Win32RegistryKey&) = delete;
  Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

  bool SetString(const std::string& name, const std::string& data) override;
  bool HasValue(const std::string& name) override;
  bool DeleteValue(const std::string& name) override;
  std::optional<std::vector<RegistryValue>> Values() override;

 private:
  HKEY key_;
};

}  // namespace platform
