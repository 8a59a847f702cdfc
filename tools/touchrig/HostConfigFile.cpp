/*
 * Reads a host file into memory once its status, kind and size have passed, and otherwise keeps
 * words for the first obstacle. The constructor returns at a refusal with the content still empty.
 * The two static functions look at bytes the caller hands them and touch no object; NotText asks
 * Utf16Order first, since a UTF-16 file would otherwise be reported for a stray zero byte.
 */
#include "tools/touchrig/HostConfigFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace touchrig {
namespace {

std::string Hex(unsigned char byte) {
  // 0x1B gives 1 from its high half and 11 from its low half: "0x1B".
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// White space, and the end-of-file byte DOS editors leave at the end.
bool IsTextControl(unsigned char c) { return (c >= '\t' && c <= '\r') || c == 0x1A; }

}  // namespace

HostConfigFile::HostConfigFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // The type is looked at before the error's own message, so a missing file gets the plain wording
  // even where the library sets an error code as well.
  if (status.type() == fs::file_type::not_found || error) {
    problem_ = "cannot read the file: " + (status.type() == fs::file_type::not_found
                                               ? std::string("it does not exist")
                                               : error.message());
    return;
  }
  if (fs::is_directory(status)) {
    problem_ = "is a folder, not a configuration file";
    return;
  }
  const uintmax_t size = fs::file_size(path, error);
  // The limit itself passes: 1048576 bytes are read, 1048577 are refused.
  if (!error && size > kMaxSize) {
    problem_ = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxSize) +
               " a configuration file can be: refused unread";
    return;
  }
  std::ifstream file(path, std::ios::binary);
  if (file) content_.assign(std::istreambuf_iterator<char>(file), {});
  if (!file.is_open() || file.bad()) problem_ = "cannot read the file";
}

std::string_view HostConfigFile::Utf16Order(std::string_view start) {
  if (start.starts_with("\xFF\xFE")) return "little-endian";
  if (start.starts_with("\xFE\xFF")) return "big-endian";
  // Without a mark: the zero high byte of the first character, where 8-bit text has none.
  if (start.size() >= 2 && start[0] != '\0' && start[1] == '\0') return "little-endian";
  if (start.size() >= 2 && start[0] == '\0' && start[1] != '\0') return "big-endian";
  // Two zero bytes, or fewer than two bytes without a mark, fit neither order; NotText's scan then
  // names a leading zero itself.
  return {};
}

std::string HostConfigFile::NotText(std::string_view content) {
  const std::string_view order = Utf16Order(content);
  if (!order.empty()) {
    return "is UTF-16 (" + std::string(order) +
           "): Pelmar reads 8-bit text and would find none of its keys in it";
  }
  for (size_t i = 0; i < content.size(); ++i) {
    const auto c = static_cast<unsigned char>(content[i]);
    if (c < 0x20 && !IsTextControl(c)) {
      return "holds the byte " + Hex(c) + " at offset " + std::to_string(i) +
             ": no text file (touchrig lint shows what Pelmar would read of it)";
    }
  }
  return {};
}

}  // namespace touchrig
