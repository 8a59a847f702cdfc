#pragma once

// The registry of the simulated computer: keys under HKEY_LOCAL_MACHINE by path, names matched
// regardless of case and kept in the case they were created with. Values are strings or DWORDs.
// Keys under a denied path can be read but neither created, opened for writing nor deleted, as for
// a user without the rights to write there.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "sim/EventLog.h"

namespace sim {

class SimRegistry : public platform::Registry {
 public:
  using Values = std::map<std::string, platform::RegistryValue>;  // by value name

  // Every Windows installation has this key; programs open it, they do not create it.
  static constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

  // Starts with the Run key.
  explicit SimRegistry(std::vector<std::string> deniedPaths = {});

  std::unique_ptr<platform::RegistryKey> CreateKey(const std::string& path) override;
  std::unique_ptr<platform::RegistryKey> OpenKey(const std::string& path, Access access) override;
  bool DeleteKey(const std::string& path) override;

  // For setting up and inspecting. Put creates the key and its parents, whatever is denied.
  void Put(const std::string& path, const std::string& name, const std::string& data,
           platform::RegistryType type = platform::RegistryType::kString);
  void PutKey(const std::string& path);
  bool KeyExists(const std::string& path) const;
  std::optional<std::string> Value(const std::string& path, const std::string& name) const;
  // Every key by its path, with its values; parents of deeper keys included.
  std::map<std::string, Values> Keys() const;
  size_t OpenKeys() const { return open_; }
  // Every change made through the port is recorded there as a "registry" event.
  void SetLog(EventLog* log) { log_ = log; }
  // Deletes the key with everything below it, as a setup program may (denied paths stay).
  bool DeleteTree(const std::string& path);

  // What a key object reaches.
  bool SetValue(const std::string& path, const std::string& name, const std::string& data);
  bool HasValue(const std::string& path, const std::string& name) const;
  bool DeleteValue(const std::string& path, const std::string& name);
  // Nothing once the key has been deleted.
  std::optional<std::vector<platform::RegistryValue>> ValuesOf(const std::string& path) const;
  void KeyClosed() { --open_; }

 private:
  struct Key {
    std::string path;                                       // as created
    std::map<std::string, platform::RegistryValue> values;  // by upper name
  };

  static std::optional<std::string> Normal(const std::string& path);
  bool Denied(const std::string& normal) const;
  Key& Make(const std::string& path);
  bool HasSubkeys(const std::string& normal) const;
  void Record(const std::string& change);
  std::unique_ptr<platform::RegistryKey> Opened(const std::string& normal, bool writable);

  std::map<std::string, Key> keys_;  // by upper path
  std::vector<std::string> denied_;  // upper paths
  size_t open_ = 0;
  EventLog* log_ = nullptr;
};

}  // namespace sim
