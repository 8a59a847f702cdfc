#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace touchrig {

// A configuration file named on touchrig's command line, checked before any work is done with
// it: a file (no folder) that can be read and is no larger than a configuration file can
// sensibly be. Its size is looked at before a byte is read, so a huge file is refused at once.
class HostConfigFile {
 public:
  // A thousand times the shipped file, and the size the load's benchmark reads in time.
  static constexpr uintmax_t kMaxSize = 1024 * 1024;

  explicit HostConfigFile(const std::string& path);

  // Why the file cannot be used, as words to follow its path; empty when it can.
  const std::string& Problem() const { return problem_; }
  const std::string& Content() const { return content_; }

  // Why bytes are no 8-bit text that Pelmar reads as it looks (UTF-16, or control bytes no
  // editor writes); empty when they are text.
  static std::string NotText(std::string_view content);
  // "little-endian" or "big-endian" where a file starts as UTF-16 does (with or without its
  // byte-order mark); empty otherwise.
  static std::string_view Utf16Order(std::string_view start);

 private:
  std::string problem_;
  std::string content_;
};

}  // namespace touchrig
