#pragma once

#include <cstddef>
#include <string_view>

namespace loader {

// What a ConfigFileReader sees, line by line, for tools that must read the file exactly as the
// load does. Lines count from 1 after a leading byte-order mark; every lookup reads them again.
class ConfigFileObserver {
 public:
  virtual ~ConfigFileObserver() = default;
  // A line as the reader holds it, its end included where it has one.
  virtual void OnLine(size_t /*number*/, std::string_view /*line*/) {}
  // A line whose text before its line end (the carriage return of a CRLF counts, as it does
  // for the limit) is over the limit: skipped whole.
  virtual void OnLongLine(size_t /*number*/, std::string_view /*text*/) {}
  // A line that holds the key but no value text: passed over.
  virtual void OnKeyWithoutValue(size_t /*number*/, std::string_view /*key*/) {}
  // The line a lookup takes for `key`, which starts at `column` (from 0) of it.
  virtual void OnSetting(size_t /*number*/, std::string_view /*key*/, size_t /*column*/,
                         std::string_view /*valueText*/) {}
};

}  // namespace loader
