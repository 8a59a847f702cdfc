/*
 * Declares the Win32 form of the file port; failures come back as null or false, without a reason.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/Files.h"

namespace platform {

class Win32Files : public Files {
 public:
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
  bool CreateEmpty(const std::string& path) override;
  bool Remove(const std::string& path) override;
};

}  // namespace platform
