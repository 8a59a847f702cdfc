// libFuzzer target: arbitrary bytes as the configuration file. The first byte sets how much each
// read of the file returns, so lines straddle reads at every offset; the next two pick the keys
// looked up, and a third key is the file's own first name (up to its first '=' or line feed).
// One reader serves every lookup of an input, as it does in the load.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/touch/ConfigFileReader.h"
#include "tests/common/MemoryFiles.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using loader::ConfigFileReader;
using Base = ConfigFileReader::Base;
using fuzz::Check;
using testing_support::MemoryFiles;

constexpr size_t kHeaderSize = 3;
// The longest key taken from the file itself.
constexpr size_t kOwnKeyLength = 32;

// The load's keys, and a few that are parts of a line's syntax.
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

// Looks `key` up in each base given and checks what the reader gives; returns the value text
// found ("" when not found).
std::string CheckLookup(ConfigFileReader& reader, std::string_view content, std::string_view key,
                        std::initializer_list<Base> bases) {
  std::optional<std::string> found;
  bool first = true;
  for (Base base : bases) {
    std::optional<std::string> text;
    if (reader.ReadValue(key, base)) {
      Check(reader.Status == ConfigFileReader::kFound, "a lookup that succeeds says found");
      Check(reader.Value == ConfigFileReader::ParseNumber(reader.ValueText, base),
            "the value is its text's");
      text = reader.ValueText;
    } else {
      Check(reader.Status == ConfigFileReader::kNotFound, "a failed lookup says not found");
    }
    Check(first || text == found, "every base finds the same line");
    found = std::move(text);
    first = false;
  }
  if (!found) return {};
  Check(content.find(key) != std::string_view::npos, "a key found is in the file");
  // The value text is a piece of one line, cut at '=' and at the line's length.
  const std::string& text = *found;
  Check(!text.empty(), "a value is never empty");
  Check(text.size() <= ConfigFileReader::kLineLength + 1, "a value fits one line");
  Check(text.find('=') == std::string::npos, "a value holds no '='");
  const size_t feed = text.find('\n');
  Check(feed == std::string::npos || feed + 1 == text.size(), "a value ends at its line feed");
  const size_t ret = text.find('\r');
  Check(ret == std::string::npos || ret + 1 == text.size() || text.substr(ret) == "\r\n",
        "a carriage return ends the value's line");
  Check(content.find(std::string_view(text).substr(0, feed)) != std::string_view::npos,
        "a value is text of the file");
  return text;
}

// Every number prints and parses back, in both bases.
void CheckNumberRoundTrip(std::string_view bytes) {
  uint32_t number = 0;
  std::memcpy(&number, bytes.data(), std::min(bytes.size(), sizeof number));
  for (auto [base, radix] : {std::pair{Base::kDecimal, 10}, std::pair{Base::kHexadecimal, 16}}) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number, radix).ptr;
    Check(ConfigFileReader::ParseNumber(std::string_view(digits, end - digits), base) == number,
          "a printed number parses back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderSize) return 0;
  static const std::vector<std::string> keys = Keys();
  const size_t readSize = 1 + size_t{data[0]} * 3;
  const std::string_view content = fuzz::Text(data + kHeaderSize, size - kHeaderSize);
  MemoryFiles files(content, readSize);
  ConfigFileReader reader(files, "C:\\TOUCHCFG.TXT");
  Check(reader.Status == ConfigFileReader::kFound, "the file opens");

  // Both bases for one key; one each for the others, so that an input costs a few reads.
  const std::string& first = keys[data[1] % keys.size()];
  const std::string firstValue =
      CheckLookup(reader, content, first, {Base::kDecimal, Base::kHexadecimal});
  CheckLookup(reader, content, keys[data[2] % keys.size()], {Base::kHexadecimal});
  const std::string_view own =
      content.substr(0, std::min(content.find_first_of("=\n"), kOwnKeyLength));
  if (!own.empty()) CheckLookup(reader, content, own, {Base::kDecimal});
  // Every lookup reads the file again from its start, so none depends on those before it.
  Check(CheckLookup(reader, content, first, {Base::kDecimal}) == firstValue,
        "a lookup repeated finds the same");

  ConfigFileReader::ParseNumber(content, Base::kHexadecimal);
  CheckNumberRoundTrip(content);
  return 0;
}
