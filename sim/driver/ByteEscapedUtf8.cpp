#include "sim/driver/ByteEscapedUtf8.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace sim {

namespace {

constexpr uint32_t kEscapeBase = 0xF700;

uint8_t Byte(std::string_view text, size_t i) {
  return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

bool Continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `i` (RFC 3629: no overlong form, no surrogate,
// nothing above U+10FFFF), or 0 when there is none.
size_t ValidLength(std::string_view text, size_t i) {
  const uint8_t lead = Byte(text, i);
  if (lead < 0x80) return 1;
  // The allowed range of the second byte narrows for the leads that could encode too much.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  const uint8_t second = Byte(text, i + 1);
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (!Continuation(Byte(text, i + k))) return 0;
  }
  return length;
}

// The escape at `i` (a three-byte U+F780..U+F7FF), as its byte; -1 when there is none.
int EscapedByte(std::string_view text, size_t i) {
  if (i + 3 > text.size() || Byte(text, i) != 0xEF) return -1;
  const uint8_t second = Byte(text, i + 1);
  const uint8_t third = Byte(text, i + 2);
  if ((second != 0x9E && second != 0x9F) || !Continuation(third)) return -1;
  const uint32_t code = 0xF000 | (uint32_t{second & 0x3Fu} << 6) | (third & 0x3Fu);
  return static_cast<int>(code - kEscapeBase);
}

void AppendEscape(uint8_t byte, std::string& out) {
  const uint32_t code = kEscapeBase + byte;
  out += static_cast<char>(0xE0 | (code >> 12));
  out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

// `text` with each escape replaced by what `replace` appends for its byte.
template <typename Replace>
std::string EachEscape(std::string_view text, Replace replace) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const int byte = EscapedByte(text, i);
    if (byte < 0) {
      out += text[i++];
      continue;
    }
    replace(static_cast<uint8_t>(byte), out);
    i += 3;
  }
  return out;
}

}  // namespace

std::string ByteEscapedUtf8::Encode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t length = ValidLength(bytes, i);
    if (length == 0 || EscapedByte(bytes, i) >= 0) {
      // One byte at a time: what follows a broken lead may start a valid sequence of its own.
      const size_t end = length == 0 ? i + 1 : i + length;
      for (; i < end; ++i) AppendEscape(Byte(bytes, i), out);
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

std::string ByteEscapedUtf8::Decode(std::string_view text) {
  return EachEscape(text, [](uint8_t byte, std::string& out) { out += static_cast<char>(byte); });
}

bool ByteEscapedUtf8::NeedsEscapes(std::string_view bytes) { return Encode(bytes) != bytes; }

std::string ByteEscapedUtf8::VisibleEscapes(std::string_view json) {
  return EachEscape(json, [](uint8_t byte, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\uf7";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  });
}

std::string ByteEscapedUtf8::JsonString(std::string_view bytes) {
  return VisibleEscapes(nlohmann::json(Encode(bytes)).dump());
}

}  // namespace sim
