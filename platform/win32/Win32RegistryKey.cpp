/*
 * Reads, writes and deletes the values of one open key. Values asks the key for its value count
 * and longest data, reads the values by index into buffers of that size, and lets AsText turn the
 * raw bytes into text and a kind.
 */
#include "platform/win32/Win32RegistryKey.h"

#include <cstdint>
#include <cstring>

namespace platform {

bool Win32RegistryKey::SetString(const std::string& name, const std::string& data) {
  // The terminating zero is stored with the text, so "abc" is written as 4 bytes.
  const DWORD size = static_cast<DWORD>(data.size() + 1);
  return RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        size) == ERROR_SUCCESS;
}

bool Win32RegistryKey::HasValue(const std::string& name) {
  // With no buffers passed, only the value's existence is asked for, whatever its type or size.
  return RegQueryValueExA(key_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool Win32RegistryKey::DeleteValue(const std::string& name) {
  return RegDeleteValueA(key_, name.c_str()) == ERROR_SUCCESS;
}

namespace {

// The system's limits: a value name holds at most 16383 characters.
constexpr DWORD kNameLimit = 16384;

std::string AsText(DWORD type, const std::vector<BYTE>& data, RegistryType& kind) {
  kind = RegistryType::kOther;
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    kind = RegistryType::kString;
    // The stored terminating zero, and anything after one, is not part of the text.
    const char* text = reinterpret_cast<const char*>(data.data());
    return std::string(text, strnlen(text, data.size()));
  }
  // A REG_DWORD of another length is not read as a number; it falls through to the hex form as
  // kOther. The bytes 10 00 00 00 become "16".
  if (type == REG_DWORD && data.size() == sizeof(uint32_t)) {
    uint32_t number = 0;
    std::memcpy(&number, data.data(), sizeof number);
    kind = RegistryType::kDword;
    return std::to_string(number);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // Two digits for each byte, high half first: 0A FF becomes "0aff", and empty data becomes an
  // empty string.
  for (BYTE b : data) {
    hex += kHex[b >> 4];
    hex += kHex[b & 0xF];
  }
  return hex;
}

}  // namespace

std::optional<std::vector<RegistryValue>> Win32RegistryKey::Values() {
  DWORD count = 0;
  DWORD longestData = 0;
  if (RegQueryInfoKeyA(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                       &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<RegistryValue> values;
  for (DWORD index = 0; index < count; ++index) {
    std::string name(kNameLimit, '\0');
    DWORD nameSize = kNameLimit;
    DWORD type = 0;
    // One byte more, so that string data always ends in a zero.
    std::vector<BYTE> data(longestData + 1, 0);
    // Set anew for each value, because the call replaces both sizes with the lengths it wrote. The
    // name's length goes in with room for the terminator and comes back without it.
    DWORD dataSize = longestData;
    if (RegEnumValueA(key_, index, name.data(), &nameSize, nullptr, &type, data.data(),
                      &dataSize) != ERROR_SUCCESS) {
      // One failed read drops the values gathered so far. A value removed, or grown past the
      // longest data, since the query ends here.
      return std::nullopt;
    }
    name.resize(nameSize);
    data.resize(dataSize);
    RegistryValue value;
    value.name = std::move(name);
    value.data = AsText(type, data, value.type);
    values.push_back(std::move(value));
  }
  return values;
}

}  // namespace platform
