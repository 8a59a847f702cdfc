// libFuzzer target: arbitrary bytes as the configuration file. The first byte sets how much each
// read of the file returns, so lines straddle reads at every offset.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "loader/touch/ConfigFileReader.h"

namespace {

class MemoryFile : public platform::InputFile {
 public:
  MemoryFile(std::string_view content, size_t readSize) : content_(content), readSize_(readSize) {}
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

class MemoryFiles : public platform::Files {
 public:
  MemoryFiles(std::string_view content, size_t readSize) : content_(content), readSize_(readSize) {}
  std::unique_ptr<platform::InputFile> OpenForReading(const std::string&) override {
    return std::make_unique<MemoryFile>(content_, readSize_);
  }
  bool CreateEmpty(const std::string&) override { return false; }
  bool Remove(const std::string&) override { return false; }

 private:
  std::string_view content_;
  size_t readSize_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys = {"Beeper Function",
                                   "Frequency",
                                   "Duration",
                                   "Double Click Area",
                                   "Double Click Speed",
                                   "Touch Mode",
                                   "=",
                                   ";",
                                   "\n"};
  for (const char* size : {"12", "15", "17", "19"}) {
    for (const char* bus : {"SERIAL", "USB"}) {
      for (const char* field : {"_HALVODX", "_HALVODY", "_OFFSETX", "_OFFSETY", "_XYSWAP"}) {
        keys.push_back(std::string(size) + bus + field);
      }
    }
  }
  return keys;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<std::string> keys = Keys();
  const size_t readSize = 1 + size_t{data[0]} * 3;
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryFiles files(content, readSize);
  loader::ConfigFileReader reader(files, "C:\\TOUCHCFG.TXT");
  Check(reader.Status == loader::ConfigFileReader::kFound);
  for (const std::string& key : keys) {
    for (auto base :
         {loader::ConfigFileReader::Base::kDecimal, loader::ConfigFileReader::Base::kHexadecimal}) {
      if (!reader.ReadValue(key, base)) {
        Check(reader.Status == loader::ConfigFileReader::kNotFound);
        continue;
      }
      // The value text is a piece of one line, cut at '=' and at the line's length.
      Check(!reader.ValueText.empty());
      Check(reader.ValueText.size() <= loader::ConfigFileReader::kLineLength + 1);
      Check(reader.ValueText.find('=') == std::string::npos);
      Check(reader.Value == loader::ConfigFileReader::ParseNumber(reader.ValueText, base));
    }
  }
  loader::ConfigFileReader::ParseNumber(content, loader::ConfigFileReader::Base::kHexadecimal);
  return 0;
}
