#pragma once

#include <memory>
#include <string>

#include "platform/Files.h"

namespace sim {

// A file of the in-memory disk opened for reading. It shares the file's content, so what is
// written to the file while it is open is read, and a removed file still reads as it was.
class MemoryInputFile : public platform::InputFile {
 public:
  explicit MemoryInputFile(std::shared_ptr<const std::string> content)
      : content_(std::move(content)) {}

  size_t Read(char* buffer, size_t size) override;
  bool Rewind() override;

 private:
  std::shared_ptr<const std::string> content_;
  size_t position_ = 0;
};

}  // namespace sim
