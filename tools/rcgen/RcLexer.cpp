/*
 * Turns preprocessed script lines into one flat token list for the parser. Tokenize hands each
 * line to TokenizeLine, which appends to the shared list, and closes the list with a single end
 * token. The parser also calls TokenizeLine directly for the value of a #define, and then gets no
 * end token. Each token carries its file and line, so that later faults can be located, and text
 * that fits no token kind throws RcError.
 */
#include "tools/rcgen/RcLexer.h"

#include <cctype>
#include <limits>
#include <string_view>

#include "tools/rcgen/RcError.h"

namespace rcgen {

namespace {

constexpr std::string_view kPunctuation = ",|()-+~{}";

// The casts matter: the character functions are undefined for negative values, which a plain char
// may hold for non-ASCII bytes.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

std::vector<RcToken> RcLexer::Tokenize(const std::vector<RcPreprocessor::Line>& lines) {
  std::vector<RcToken> tokens;
  for (const RcPreprocessor::Line& line : lines)
    TokenizeLine(line.text, line.file, line.line, tokens);
  // The end token borrows the last line's position, so a fault at the end of the script still
  // points somewhere useful.
  RcToken end;
  end.kind = RcToken::Kind::kEnd;
  if (!lines.empty()) {
    end.file = lines.back().file;
    end.line = lines.back().line;
  }
  tokens.push_back(end);
  return tokens;
}

void RcLexer::TokenizeLine(const std::string& text, const std::string& file, int line,
                           std::vector<RcToken>& tokens) {
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    RcToken token;
    token.file = file;
    token.line = line;
    if (IsNameStart(c)) {
      const size_t start = i;
      while (i < text.size() && IsNameChar(text[i])) ++i;
      token.kind = RcToken::Kind::kName;
      token.text = text.substr(start, i - start);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      // Letters are taken along with the digits, so 12AB is refused as one bad number instead of
      // splitting into 12 and AB.
      const size_t start = i;
      while (i < text.size() && IsNameChar(text[i])) ++i;
      std::string digits = text.substr(start, i - start);
      // Drops the integer suffixes: 0x10L becomes 0x10 and gives 16. Neither L nor U is a hex
      // digit, so no part of the value is lost.
      while (!digits.empty() && (std::toupper(static_cast<unsigned char>(digits.back())) == 'L' ||
                                 std::toupper(static_cast<unsigned char>(digits.back())) == 'U')) {
        digits.pop_back();
      }
      const bool hex =
          digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
      const std::string_view body = hex ? std::string_view(digits).substr(2) : digits;
      // A leading zero alone does not change the base: 010 is ten.
      const int base = hex ? 16 : 10;
      uint64_t value = 0;
      for (char digit : body) {
        const int d = std::isdigit(static_cast<unsigned char>(digit))
                          ? digit - '0'
                          : (hex && std::isxdigit(static_cast<unsigned char>(digit))
                                 ? std::toupper(static_cast<unsigned char>(digit)) - 'A' + 10
                                 : -1);
        if (d < 0)
          throw RcError(file, line, "bad number \"" + text.substr(start, i - start) + "\"");
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checked after each digit, so the 64-bit value cannot wrap before the test sees it.
        // 4294967295 passes and 4294967296 is refused. A minus sign is a separate token, so a
        // number here is never negative.
        if (value > std::numeric_limits<uint32_t>::max()) {
          throw RcError(file, line, "number too large: " + text.substr(start, i - start));
        }
      }
      if (body.empty()) throw RcError(file, line, "bad number \"" + digits + "\"");
      token.kind = RcToken::Kind::kNumber;
      token.value = static_cast<int64_t>(value);
      token.text = digits;
    } else if (c == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const char s = text[i++];
        if (s == '"') {
          // A doubled quote inside a string stands for one quote, so "a""b" gives a"b.
          if (i < text.size() && text[i] == '"') {
            token.text += '"';
            ++i;
            continue;
          }
          closed = true;
          break;
        }
        if (s != '\\') {
          token.text += s;
          continue;
        }
        // A backslash at the very end of the line leaves the string open, which is reported below.
        if (i >= text.size()) break;
        const char escaped = text[i++];
        switch (escaped) {
          case 'n':
            token.text += '\n';
            break;
          case 't':
            token.text += '\t';
            break;
          case 'r':
            token.text += '\r';
            break;
          case 'a':
            token.text += '\a';
            break;
          case '\\':
            token.text += '\\';
            break;
          case '"':
            token.text += '"';
            break;
          default:
            throw RcError(file, line,
                          std::string("unsupported escape \\") + escaped + " in a string");
        }
      }
      if (!closed) throw RcError(file, line, "string not closed on its line");
      token.kind = RcToken::Kind::kString;
    } else if (kPunctuation.find(c) != std::string_view::npos) {
      token.kind = RcToken::Kind::kPunct;
      token.text = std::string(1, c);
      ++i;
    } else {
      throw RcError(file, line, std::string("unexpected character '") + c + "'");
    }
    tokens.push_back(std::move(token));
  }
}

}  // namespace rcgen
