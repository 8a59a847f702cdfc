#pragma once

#include <fstream>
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

  // Writes a file of the tool's (a result, a picture, a page) whole; false when it could not.
  static bool Write(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return static_cast<bool>(file);
  }
};

}  // namespace touchrig
