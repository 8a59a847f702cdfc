#pragma once

#include <string>

#include "platform/Registry.h"

namespace sim {

class SimRegistry;

// An open key of the simulated registry. A key opened for reading refuses every change; a key
// that has been deleted meanwhile refuses everything.
class SimRegistryKey : public platform::RegistryKey {
 public:
  SimRegistryKey(SimRegistry& registry, std::string path, bool writable)
      : registry_(registry), path_(std::move(path)), writable_(writable) {}
  ~SimRegistryKey() override;
  SimRegistryKey(const SimRegistryKey&) = delete;
  SimRegistryKey& operator=(const SimRegistryKey&) = delete;

  bool SetString(const std::string& name, const std::string& data) override;
  bool HasValue(const std::string& name) override;
  bool DeleteValue(const std::string& name) override;
  std::optional<std::vector<platform::RegistryValue>> Values() override;

 private:
  SimRegistry& registry_;
  std::string path_;
  bool writable_;
};

}  // namespace sim
