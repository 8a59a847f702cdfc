#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace testing_support {

// One file's content, whatever path is opened, handed out at most `readSize` bytes per read so
// that what is read straddles reads at every offset. The content must outlive every opening.
class MemoryFiles : public platform::Files {
 public:
  MemoryFiles(std::string_view content, size_t readSize) : content_(content), readSize_(readSize) {}
  std::unique_ptr<platform::InputFile> OpenForReading(const std::string&) override {
    return std::make_unique<File>(content_, readSize_);
  }
  bool CreateEmpty(const std::string&) override { return false; }
  bool Remove(const std::string&) override { return false; }

 private:
  class File : public platform::InputFile {
   public:
    File(std::string_view content, size_t readSize) : content_(content), readSize_(readSize) {}
    size_t Read(char* buffer, size_t size) override {
      const size_t n = std::min({size, readSize_, content_.size() - position_});
      std::memcpy(buffer, content_.data() + position_, n);
      position_ += n;
      return n;
    }
    bool Rewind() override {
      position_ = 0;
      return true;
    }

   private:
    std::string_view content_;
    size_t readSize_;
    size_t position_ = 0;
  };

  std::string_view content_;
  size_t readSize_;
};

}  // namespace testing_support
