#pragma once

#include <cstdint>
#include <string>

namespace rcgen {

struct RcToken {
  enum class Kind { kName, kNumber, kString, kPunct, kEnd };
  Kind kind = Kind::kEnd;
  std::string text;   // a name, a punctuation character, or a string's decoded value
  int64_t value = 0;  // numbers
  std::string file;
  int line = 0;
};

}  // namespace rcgen
