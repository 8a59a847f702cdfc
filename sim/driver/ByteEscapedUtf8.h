#pragma once

#include <string>
#include <string_view>

namespace sim {

// The rig's text: any byte string as valid UTF-8, and back, without loss. Valid UTF-8 stays as
// it is, except that each byte of a sequence that is not valid UTF-8, and each byte of a valid
// U+F780..U+F7FF, becomes the private-use character U+F700 + byte (bytes 0x80..0xFF are
// U+F780..U+F7FF). So a file saved in an ANSI code page, or a registry string holding such
// bytes, travels through a rig byte for byte.
class ByteEscapedUtf8 {
 public:
  static std::string Encode(std::string_view bytes);
  // Each U+F780..U+F7FF back to its byte; everything else as it is.
  static std::string Decode(std::string_view text);
  // Whether Encode changes the bytes.
  static bool NeedsEscapes(std::string_view bytes);
  // JSON text with each U+F780..U+F7FF written as a \uf7xx escape, so that a reader sees the
  // escaped bytes. Only string contents can hold them, so it applies to a whole document.
  static std::string VisibleEscapes(std::string_view json);
  // The bytes as a JSON string, encoded, its escapes visible.
  static std::string JsonString(std::string_view bytes);
};

}  // namespace sim
