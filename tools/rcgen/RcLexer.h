#pragma once

#include <string>
#include <vector>

#include "tools/rcgen/RcPreprocessor.h"
#include "tools/rcgen/RcToken.h"

namespace rcgen {

// Splits preprocessed lines into names, numbers, strings and punctuation.
class RcLexer {
 public:
  static std::vector<RcToken> Tokenize(const std::vector<RcPreprocessor::Line>& lines);
  static void TokenizeLine(const std::string& text, const std::string& file, int line,
                           std::vector<RcToken>& tokens);
};

}  // namespace rcgen
