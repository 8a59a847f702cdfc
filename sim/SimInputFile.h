#pragma once

#include <filesystem>
#include <fstream>

#include "platform/Files.h"

namespace sim {

// A file of the simulated disk opened for reading.
class SimInputFile : public platform::InputFile {
 public:
  explicit SimInputFile(const std::filesystem::path& host) : stream_(host, std::ios::binary) {}

  bool IsOpen() const { return stream_.is_open(); }
  size_t Read(char* buffer, size_t size) override;
  bool Rewind() override;

 private:
  std::ifstream stream_;
};

}  // namespace sim
