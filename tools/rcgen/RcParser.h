#pragma once

// Reads the resource statements that the suite's scripts use: DIALOG/DIALOGEX with STYLE,
// EXSTYLE, CAPTION and FONT and the common control statements, STRINGTABLE, and skips icon,
// bitmap and cursor files and VERSIONINFO blocks. Control styles start from the resource
// compiler's default for the statement; "NOT X" clears X from it.

#include <map>
#include <string>
#include <vector>

#include "tools/rcgen/RcPreprocessor.h"
#include "tools/rcgen/RcToken.h"
#include "tools/rcgen/ResourceScript.h"

namespace rcgen {

class RcParser {
 public:
  RcParser(std::vector<RcToken> tokens,
           const std::map<std::string, RcPreprocessor::Define>& defines)
      : tokens_(std::move(tokens)), defines_(defines) {}

  ResourceScript Parse();

 private:
  static constexpr int kMaxDefineDepth = 32;
  // Deeper parentheses or signs than any script writes would only exhaust the stack.
  static constexpr int kMaxNesting = 256;

  const RcToken& Peek() const { return tokens_[pos_]; }
  const RcToken& Take();
  bool IsPunct(const char* punct) const;
  bool IsName(const char* name) const;
  void Expect(const char* punct);
  void ExpectComma() { Expect(","); }
  bool TakeComma();
  bool IsBegin() const { return IsName("BEGIN") || IsPunct("{"); }
  bool IsEnd() const { return IsName("END") || IsPunct("}"); }
  void ExpectBegin();
  [[noreturn]] void Fail(const RcToken& at, const std::string& message) const;

  int64_t Expression();
  int64_t Sum();
  int64_t Unary();
  int64_t Primary();
  int64_t NameValue(const RcToken& name);
  uint32_t Style(uint32_t defaults);
  int Integer();
  std::string Text();
  std::string IconText();

  void Dialog(int id, const RcToken& at);
  RcControl Control(const RcToken& keyword);
  void StringTable();
  void SkipBlock();

  std::vector<RcToken> tokens_;
  const std::map<std::string, RcPreprocessor::Define>& defines_;
  size_t pos_ = 0;
  int defineDepth_ = 0;
  int nesting_ = 0;
  // Each #define's value once computed: names built from names twice over would otherwise be
  // read an exponential number of times.
  std::map<std::string, int64_t> defineValues_;
  ResourceScript script_;
};

}  // namespace rcgen
