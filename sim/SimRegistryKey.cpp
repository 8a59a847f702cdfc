/*
 * Forwards each call to the registry by path and keeps no values itself, so a deleted key simply
 * is no longer found. Changes need the writable flag first; destruction lowers the registry's open
 * count.
 */
#include "sim/SimRegistryKey.h"

#include "sim/SimRegistry.h"

namespace sim {

SimRegistryKey::~SimRegistryKey() { registry_.KeyClosed(); }

bool SimRegistryKey::SetString(const std::string& name, const std::string& data) {
  return writable_ && registry_.SetValue(path_, name, data);
}

bool SimRegistryKey::HasValue(const std::string& name) { return registry_.HasValue(path_, name); }

bool SimRegistryKey::DeleteValue(const std::string& name) {
  return writable_ && registry_.DeleteValue(path_, name);
}

std::optional<std::vector<platform::RegistryValue>> SimRegistryKey::Values() {
  return registry_.ValuesOf(path_);
}

}  // namespace sim
