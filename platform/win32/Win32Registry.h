/*
 * Reaches machine-wide registry keys by path and hands each opened key out as an object the caller
 * owns.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/Registry.h"

namespace platform {

class Win32Registry : public Registry {
 public:
  std::unique_ptr<RegistryKey> CreateKey(const std::string& path) override;
  std::unique_ptr<RegistryKey> OpenKey(const std::string& path, Access access) override;
  bool DeleteKey(const std::string& path) override;
};

}  // namespace platform
