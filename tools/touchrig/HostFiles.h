#pragma once

#include <memory>
#include <string>

#include "platform/Files.h"
#include "sim/SimInputFile.h"

namespace touchrig {

// The tool's own files, by host path, read through the same port as the programs read theirs.
class HostFiles : public platform::Files {
 public:
  std::unique_ptr<platform::InputFile> OpenForReading(const std::string& path) override {
    auto file = std::make_unique<sim::SimInputFile>(path);
    if (!file->IsOpen()) return nullptr;
    return file;
  }
  bool CreateEmpty(const std::string&) override { return false; }
  bool Remove(const std::string&) override { return false; }
};

}  // namespace touchrig
