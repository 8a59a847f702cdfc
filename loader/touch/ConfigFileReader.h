#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/touch/ConfigFileObserver.h"
#include "platform/Files.h"

namespace loader {

// Looks keys up in the configuration file, one opening of it. Every lookup reads the file again
// from its start, so it sees what another process may have written meanwhile.
//
// Lines end at a line feed, a carriage return and line feed, or a lone carriage return.
// A setting is a line holding the key anywhere, not starting with ';'; its value text is the
// second piece of the line cut at runs of '='. The first such line wins.
class ConfigFileReader {
 public:
  // Status codes.
  static constexpr int32_t kFound = 0;
  static constexpr int32_t kNotOpen = -1;
  static constexpr int32_t kNotFound = -2;
  // The characters a line holds before its end; a longer line is skipped whole.
  static constexpr size_t kLineLength = 254;
  // Skipped where a file starts with it.
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

  enum class Base { kDecimal, kHexadecimal };

  // Opens the file for reading, shared with writers; Status tells whether it opened.
  ConfigFileReader(platform::Files& files, const std::string& path);
  virtual ~ConfigFileReader() = default;
  ConfigFileReader(const ConfigFileReader&) = delete;
  ConfigFileReader& operator=(const ConfigFileReader&) = delete;

  // kFound with ValueText filled, kNotFound, or kNotOpen.
  int32_t FindKey(std::string_view key);
  // Looks the key up into Status; when found, parses ValueText into Value and returns true.
  bool ReadValue(std::string_view key, Base base);

  // The value text as an unsigned 32-bit number: leading white space, an optional sign, for
  // hexadecimal an optional 0x, then digits up to the first other character. A minus negates
  // modulo 2^32; a number too large for 32 bits gives 4294967295; no digits give 0.
  static uint32_t ParseNumber(std::string_view text, Base base);

  // How ParseNumber read a text, for tools that explain it.
  struct NumberReading {
    uint32_t value = 0;
    bool sign = false;      // a '+' or '-' was taken
    bool negative = false;  // the sign was '-'
    bool prefix = false;    // a hexadecimal 0x was taken
    bool tooLarge = false;  // the digits passed 32 bits
    size_t digits = 0;      // how many digits were taken
    size_t end = 0;         // where reading stopped
  };
  static NumberReading ReadNumber(std::string_view text, Base base);

  // A line cut at runs of '=' (those at its start skipped): the name is the first piece, the
  // value text the second, which ends at the next '=' or with the line. No value without an
  // '=' after the name.
  struct LineCut {
    std::string_view name;
    std::optional<std::string_view> value;
  };
  static LineCut Cut(std::string_view line);

  // Tells `observer` (null: nobody) what the reader sees from now on.
  void Observe(ConfigFileObserver* observer) { observer_ = observer; }
  // Reads every line from the start, for the observer.
  void ReadAllLines();

  int32_t Status = kNotOpen;
  std::string ValueText;  // of the last lookup that found its key
  uint32_t Value = 0;

 private:
  bool Rewind();
  bool Refill();
  // The next line, its end included where it has one; false at the end of the file.
  bool ReadLine(std::string_view& line);
  // The same, before the line is counted and shown to the observer.
  bool ReadRawLine(std::string_view& line);

  std::unique_ptr<platform::InputFile> file_;
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  bool atEnd_ = false;
  std::string carried_;  // a line that spans two reads
  size_t lineNumber_ = 0;
  ConfigFileObserver* observer_ = nullptr;
};

}  // namespace loader
