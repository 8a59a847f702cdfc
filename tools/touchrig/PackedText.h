#pragma once

#include <string>
#include <string_view>

namespace touchrig {

// Text made small for a page to carry: raw DEFLATE (fixed codes, which a browser's
// DecompressionStream("deflate-raw") reads back) in Base64. A fleet's pictures repeat one
// another, and packed together they shrink some forty times.
class PackedText {
 public:
  static std::string Pack(std::string_view text);
  static std::string Deflate(std::string_view bytes);
  static std::string Base64(std::string_view bytes);
};

}  // namespace touchrig
