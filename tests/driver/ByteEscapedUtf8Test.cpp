/*
 * Pins down a mapping that carries arbitrary bytes through JSON text: valid UTF-8 stays as it is,
 * and a byte outside it becomes one private-use character from U+F780 to U+F7FF. Text that already
 * holds a character of that range is escaped byte by byte, since decoding could not tell it from
 * an escape. A table checks both directions at the edges of UTF-8, a loop covers the single bytes,
 * and the last test goes through a JSON writer and parser.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "sim/driver/ByteEscapedUtf8.h"

namespace sim {
namespace {

// U+F700 + byte for each byte, in UTF-8: EF, then 9E or 9F, then the byte's low six bits.
std::string Escaped(std::initializer_list<int> bytes) {
  std::string text;
  for (const int b : bytes) {
    text += '\xEF';
    // Valid for bytes from 0x80 up. 0xE9 gives EF 9F A9, which is U+F7E9; 0xA9 gives EF 9E A9,
    // which is U+F7A9.
    text += static_cast<char>(b < 0xC0 ? 0x9E : 0x9F);
    text += static_cast<char>(0x80 | (b & 0x3F));
  }
  return text;
}

// bytes is the raw input and text its encoded form. Both are std::string, so the row with a zero
// byte can give its length explicitly; built from a plain literal it would end at that byte.
struct Case {
  const char* name;
  std::string bytes;
  std::string text;
};

TEST(ByteEscapedUtf8Test, EachByteOutsideValidTextBecomesItsPrivateUseCharacterAndBack) {
  // A broken sequence is escaped only as far as it is broken: in E2 C3 A9 the lead E2 is escaped
  // alone, and C3 A9 stays as a valid character. The stray continuation row splits its literal
  // because a hex escape would otherwise take the following b as another digit.
  const Case cases[] = {
      {"Empty", "", ""},
      {"Ascii", "Beeper Function=1\r\n", "Beeper Function=1\r\n"},
      {"Nul", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"TwoBytes", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"ThreeBytes", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"FourBytes", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E"},
      {"LastBeforeSurrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
      {"FirstAfterSurrogates", "\xEE\x80\x80", "\xEE\x80\x80"},
      {"LastCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"JustBelowEscapes", "\xEF\x9D\xBF", "\xEF\x9D\xBF"},
      {"JustAboveEscapes", "\xEF\xA0\x80", "\xEF\xA0\x80"},
      {"FirstEscapeItself", "\xEF\x9E\x80", Escaped({0xEF, 0x9E, 0x80})},
      {"LiteralF7A9", "x\xEF\x9E\xA9y", "x" + Escaped({0xEF, 0x9E, 0xA9}) + "y"},
      {"LastEscapeItself", "\xEF\x9F\xBF", Escaped({0xEF, 0x9F, 0xBF})},
      {"StrayContinuation",
       "a\x80"
       "b\xBF",
       "a" + Escaped({0x80}) + "b" + Escaped({0xBF})},
      {"AnsiLatin", "caf\xE9 1", "caf" + Escaped({0xE9}) + " 1"},
      {"TruncatedAtEnd", "\xE2\x82", Escaped({0xE2, 0x82})},
      {"TruncatedFourBytes", "\xF0\x9D\x84!", Escaped({0xF0, 0x9D, 0x84}) + "!"},
      {"BrokenLeadThenValid", "\xE2\xC3\xA9", Escaped({0xE2}) + "\xC3\xA9"},
      {"OverlongTwoBytes", "\xC0\x80", Escaped({0xC0, 0x80})},
      {"OverlongC1", "\xC1\xBF", Escaped({0xC1, 0xBF})},
      {"OverlongThreeBytes", "\xE0\x9F\xBF", Escaped({0xE0, 0x9F, 0xBF})},
      {"ShortestThreeBytes", "\xE0\xA0\x80", "\xE0\xA0\x80"},
      {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", Escaped({0xF0, 0x8F, 0xBF, 0xBF})},
      {"ShortestFourBytes", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
      {"FirstSurrogate", "\xED\xA0\x80", Escaped({0xED, 0xA0, 0x80})},
      {"LastSurrogate", "\xED\xBF\xBF", Escaped({0xED, 0xBF, 0xBF})},
      {"AboveLastCodePoint", "\xF4\x90\x80\x80", Escaped({0xF4, 0x90, 0x80, 0x80})},
      {"LeadF5", "\xF5\x80\x80\x80", Escaped({0xF5, 0x80, 0x80, 0x80})},
      {"LeadsFeFf", "\xFE\xFF", Escaped({0xFE, 0xFF})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteEscapedUtf8::Encode(c.bytes), c.text) << c.name;
    EXPECT_EQ(ByteEscapedUtf8::Decode(c.text), c.bytes) << c.name;
    // NeedsEscapes has to agree with Encode: true exactly when encoding changes the bytes.
    EXPECT_EQ(ByteEscapedUtf8::NeedsEscapes(c.bytes), c.text != c.bytes) << c.name;
    // Whatever it holds, the text is what a JSON writer takes as UTF-8.
    EXPECT_NO_THROW((void)nlohmann::json(c.text).dump()) << c.name;
  }
}

TEST(ByteEscapedUtf8Test, EverySingleByteRoundTrips) {
  for (int b = 0; b < 0x100; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string text = ByteEscapedUtf8::Encode(byte);
    // A byte below 0x80 is a whole character by itself. From 0x80 up no single byte is valid
    // UTF-8, so each one is escaped.
    EXPECT_EQ(text, b < 0x80 ? byte : Escaped({b})) << b;
    EXPECT_EQ(ByteEscapedUtf8::Decode(text), byte) << b;
  }
}

TEST(ByteEscapedUtf8Test, AJsonWriterShowsTheEscapesAndAReaderGetsTheBytesBack) {
  // Mixes a stray E9, a literal U+F7A9 and a valid two-byte character, so one string covers both
  // reasons to escape and the case that must be left alone.
  const std::string bytes = "Beeper Function=1 ; caf\xE9 \xEF\x9E\xA9 \xC3\xA9";
  const std::string json =
      ByteEscapedUtf8::VisibleEscapes(nlohmann::json(ByteEscapedUtf8::Encode(bytes)).dump());
  // The literal U+F7A9 shows as three escapes, one per byte, while the valid character stays in
  // plain UTF-8.
  EXPECT_EQ(json, "\"Beeper Function=1 ; caf\\uf7e9 \\uf7ef\\uf79e\\uf7a9 \xC3\xA9\"");
  // The parser turns the visible escapes back into characters, so Decode sees the same text that
  // Encode produced.
  EXPECT_EQ(ByteEscapedUtf8::Decode(nlohmann::json::parse(json).get<std::string>()), bytes);
}

}  // namespace
}  // namespace sim
