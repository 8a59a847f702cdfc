#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class RegistryType { kString, kDword, kOther };

// A value as text: string data as it is, a DWORD in decimal, anything else as hexadecimal bytes.
struct RegistryValue {
  std::string name;
  std::string data;
  RegistryType type = RegistryType::kString;
};

// An open key; closing it is destroying it.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // A string value, its terminating zero counted in its data. False when it cannot be written.
  virtual bool SetString(const std::string& name, const std::string& data) = 0;
  // True when the value exists, whatever its type and data.
  virtual bool HasValue(const std::string& name) = 0;
  virtual bool DeleteValue(const std::string& name) = 0;
  // Every value, in the platform's order; nothing when they cannot be read.
  virtual std::optional<std::vector<RegistryValue>> Values() = 0;
};

// Keys under HKEY_LOCAL_MACHINE, named by their path below it ("SOFTWARE\Norvik").
class Registry {
 public:
  enum class Access { kRead, kAll };

  virtual ~Registry() = default;
  // Creates the key with every missing parent, or opens it when it exists, with full access.
  // Null when it can be neither created nor opened.
  virtual std::unique_ptr<RegistryKey> CreateKey(const std::string& path) = 0;
  // Null when the key does not exist or cannot be opened with that access.
  virtual std::unique_ptr<RegistryKey> OpenKey(const std::string& path, Access access) = 0;
  // Deletes a key that has no subkeys, with its values. False when it could not be deleted.
  virtual bool DeleteKey(const std::string& path) = 0;
};

}  // namespace platform
