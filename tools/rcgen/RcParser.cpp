/*
 * Reads the token list by recursive descent and builds a ResourceScript of dialogs and strings.
 * Parse picks a reader for each resource; those readers take fields in order through Integer, Text
 * and Style, which rest on one expression grammar. All of them share the position in tokens_, and
 * NameValue swaps that list for a while to evaluate a #define with the same grammar. The first
 * fault throws RcError and ends the parse. Icons, bitmaps, cursors, version information and
 * languages are checked only as far as needed to step over them.
 */
#include "tools/rcgen/RcParser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>

#include "tools/rcgen/RcError.h"
#include "tools/rcgen/RcLexer.h"
#include "tools/rcgen/StyleConstants.h"

namespace rcgen {

namespace {

constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kBorder = 0x00800000;
constexpr uint32_t kGroup = 0x00020000;
constexpr uint32_t kTabStop = 0x00010000;
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kPopup = 0x80000000;
constexpr uint32_t kSysMenu = 0x00080000;
constexpr uint32_t kSetFont = 0x0040;

// Words allowed between a resource's type and its content; Parse drops them.
constexpr std::array<std::string_view, 7> kMemoryOptions = {
    "DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL"};

// Class names a CONTROL statement may give as a bare word.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kClassWords{{
    {"BUTTON", "Button"},
    {"STATIC", "Static"},
    {"EDIT", "Edit"},
    {"LISTBOX", "ListBox"},
    {"COMBOBOX", "ComboBox"},
    {"SCROLLBAR", "ScrollBar"},
    {"PROGRESS_CLASS", "msctls_progress32"},
    {"PROGRESS_CLASSA", "msctls_progress32"},
}};

// One control statement: defaults is the style it starts from, and has_text says whether a text
// precedes the id.
struct ControlKind {
  std::string_view keyword;
  std::string_view class_name;
  uint32_t defaults;
  bool has_text;
};

// Statements of one window class differ in the low style bits, such as 0, 1 and 7 for the three
// Button kinds. CONTROL has no class here because its statement names one.
constexpr std::array<ControlKind, 11> kControlKinds{{
    {"PUSHBUTTON", "Button", kChild | kVisible | kTabStop | 0x0000, true},
    {"DEFPUSHBUTTON", "Button", kChild | kVisible | kTabStop | 0x0001, true},
    {"LTEXT", "Static", kChild | kVisible | kGroup | 0x0000, true},
    {"CTEXT", "Static", kChild | kVisible | kGroup | 0x0001, true},
    {"RTEXT", "Static", kChild | kVisible | kGroup | 0x0002, true},
    {"GROUPBOX", "Button", kChild | kVisible | 0x0007, true},
    {"ICON", "Static", kChild | kVisible | 0x0003, true},
    {"EDITTEXT", "Edit", kChild | kVisible | kTabStop | kBorder | 0x0000, false},
    {"LISTBOX", "ListBox", kChild | kVisible | kBorder | 0x0001, false},
    {"COMBOBOX", "ComboBox", kChild | kVisible, false},
    {"CONTROL", "", kChild | kVisible, true},
}};

}  // namespace

// The end token is never passed, so reading on at the end keeps giving it and pos_ stays inside
// the list. The result refers into tokens_; callers that parse further before using it keep a
// copy.
const RcToken& RcParser::Take() {
  const RcToken& token = tokens_[pos_];
  if (token.kind != RcToken::Kind::kEnd) ++pos_;
  return token;
}

bool RcParser::IsPunct(const char* punct) const {
  return Peek().kind == RcToken::Kind::kPunct && Peek().text == punct;
}

bool RcParser::IsName(const char* name) const {
  return Peek().kind == RcToken::Kind::kName && Peek().text == name;
}

// Does not return, so code after a failed check may assume that the check held.
void RcParser::Fail(const RcToken& at, const std::string& message) const {
  throw RcError(at.file, at.line, message);
}

void RcParser::Expect(const char* punct) {
  if (!IsPunct(punct)) {
    Fail(Peek(), std::string("expected '") + punct + "'" +
                     (Peek().kind == RcToken::Kind::kEnd ? " before the end of the file"
                                                         : " before \"" + Peek().text + "\""));
  }
  Take();
}

bool RcParser::TakeComma() {
  if (!IsPunct(",")) return false;
  Take();
  return true;
}

void RcParser::ExpectBegin() {
  if (!IsBegin()) Fail(Peek(), "expected BEGIN");
  Take();
}

// The bar binds loosest, then plus and minus, then the unary signs: 1 | 2 + 4 is 1 | 6, which is
// 7.
int64_t RcParser::Expression() {
  int64_t value = Sum();
  while (IsPunct("|")) {
    Take();
    value |= Sum();
  }
  return value;
}

// Sums and negation wrap around 64 bits: a script can spell numbers past them, and a value out of
// a field's range is refused where it is used.
int64_t RcParser::Sum() {
  // Unsigned, because overflow of a signed integer is undefined in C++.
  auto value = static_cast<uint64_t>(Unary());
  while (IsPunct("+") || IsPunct("-")) {
    const bool plus = Take().text == "+";
    const auto operand = static_cast<uint64_t>(Unary());
    value = plus ? value + operand : value - operand;
  }
  return static_cast<int64_t>(value);
}

// Parentheses, unary signs and #define'd names all come back through here, so this one limit
// bounds the depth of the recursion.
int64_t RcParser::Unary() {
  // A fault ends the parse, so the count needs no unwinding.
  if (nesting_ >= kMaxNesting) Fail(Peek(), "expression nested too deeply");
  ++nesting_;
  int64_t value = 0;
  if (IsPunct("-")) {
    Take();
    value = static_cast<int64_t>(0 - static_cast<uint64_t>(Unary()));
  } else if (IsPunct("~")) {
    Take();
    value = ~Unary();
  } else {
    value = Primary();
  }
  --nesting_;
  return value;
}

int64_t RcParser::Primary() {
  // A copy, because evaluating a name or a parenthesis can replace tokens_ meanwhile.
  const RcToken token = Take();
  switch (token.kind) {
    case RcToken::Kind::kNumber:
      return token.value;
    case RcToken::Kind::kName:
      return NameValue(token);
    case RcToken::Kind::kPunct:
      if (token.text == "(") {
        const int64_t value = Expression();
        Expect(")");
        return value;
      }
      break;
    case RcToken::Kind::kString:
      Fail(token, "expected a number, found a string");
    case RcToken::Kind::kEnd:
      Fail(token, "expected a number before the end of the file");
  }
  Fail(token, "expected a number, found \"" + token.text + "\"");
}

// A #define'd name is read as the expression its value spells.
int64_t RcParser::NameValue(const RcToken& name) {
  // The script's own #define comes first, so it hides a style constant of the same name.
  auto define = defines_.find(name.text);
  if (define == defines_.end()) {
    if (std::optional<int64_t> constant = StyleConstants::Find(name.text)) return *constant;
    Fail(name, "unknown name " + name.text);
  }
  if (auto known = defineValues_.find(name.text); known != defineValues_.end()) {
    return known->second;
  }
  // Values are kept only once finished, so two names defined by each other never find one; the
  // depth is what stops them.
  if (defineDepth_ >= kMaxDefineDepth) Fail(name, "#define " + name.text + " refers to itself");
  std::vector<RcToken> valueTokens;
  // Uses the position of the #define, so a fault in its value is reported there and not where the
  // name is used.
  RcLexer::TokenizeLine(define->second.value, define->second.file, define->second.line,
                        valueTokens);
  RcToken end;
  end.file = define->second.file;
  end.line = define->second.line;
  valueTokens.push_back(end);

  // The value is evaluated on its own before it is used: with W defined as 2+3, 10-W is 5, where
  // pasting the text would give 11.
  std::vector<RcToken> saved = std::exchange(tokens_, std::move(valueTokens));
  const size_t savedPos = std::exchange(pos_, 0);
  ++defineDepth_;
  int64_t value = 0;
  try {
    value = Expression();
    // Tokens left over, as in a value of 5 6, mean that the text is more than one expression.
    if (Peek().kind != RcToken::Kind::kEnd) Fail(Peek(), "#define " + name.text + " is no number");
  } catch (...) {
    --defineDepth_;
    tokens_ = std::move(saved);
    pos_ = savedPos;
    throw;
  }
  --defineDepth_;
  tokens_ = std::move(saved);
  pos_ = savedPos;
  defineValues_[name.text] = value;
  return value;
}

// Applies the items from left to right to the defaults. From 0x50000000, NOT 0x10000000 | 0x10000
// gives 0x40000000 and then 0x40010000. Order counts: a bit cleared by NOT is set again if a later
// item names it.
uint32_t RcParser::Style(uint32_t defaults) {
  uint32_t style = defaults;
  do {
    const bool negated = IsName("NOT");
    if (negated) Take();
    // Reads a Sum and not an Expression, which would swallow the bars and leave no place for NOT
    // after them. The mask keeps the low 32 bits, so ~0 becomes 0xFFFFFFFF.
    const auto value = static_cast<uint32_t>(Sum() & 0xFFFFFFFF);
    style = negated ? style & ~value : style | value;
  } while (IsPunct("|") && (Take(), true));
  return style;
}

int RcParser::Integer() {
  // Kept so that a range fault points at the start of the expression, not at what follows it.
  const RcToken at = Peek();
  const int64_t value = Expression();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    Fail(at, "number out of range");
  }
  return static_cast<int>(value);
}

std::string RcParser::Text() {
  if (Peek().kind != RcToken::Kind::kString) Fail(Peek(), "expected a string");
  return Take().text;
}

// An icon control names its icon by a string or by a resource number ("#128").
std::string RcParser::IconText() {
  if (Peek().kind == RcToken::Kind::kString) return Take().text;
  // Only a name without a numeric value is taken as text; one #define'd as 128 goes on to Integer
  // and gives "#128".
  if (Peek().kind == RcToken::Kind::kName && !defines_.contains(Peek().text) &&
      !StyleConstants::Find(Peek().text)) {
    return Take().text;
  }
  return "#" + std::to_string(Integer());
}

ResourceScript RcParser::Parse() {
  while (Peek().kind != RcToken::Kind::kEnd) {
    if (IsName("STRINGTABLE")) {
      Take();
      StringTable();
      continue;
    }
    if (IsName("LANGUAGE")) {
      Take();
      Integer();
      ExpectComma();
      Integer();
      continue;
    }
    // STRINGTABLE and LANGUAGE are tested above because they open a statement without a resource
    // name, which everything else must have.
    const RcToken name = Take();
    if (name.kind != RcToken::Kind::kName && name.kind != RcToken::Kind::kNumber) {
      Fail(name, "expected a resource name, found \"" + name.text + "\"");
    }
    const RcToken type = Take();
    if (type.kind != RcToken::Kind::kName)
      Fail(type, "expected a resource type after " + name.text);
    while (Peek().kind == RcToken::Kind::kName &&
           std::find(kMemoryOptions.begin(), kMemoryOptions.end(), Peek().text) !=
               kMemoryOptions.end()) {
      Take();
    }
    if (type.text == "ICON" || type.text == "BITMAP" || type.text == "CURSOR") {
      // The file name must be there but is not kept.
      Text();
    } else if (type.text == "VERSIONINFO") {
      while (!IsBegin()) {
        if (Peek().kind == RcToken::Kind::kEnd) Fail(Peek(), "VERSIONINFO without BEGIN");
        Take();
      }
      SkipBlock();
    } else if (type.text == "DIALOGEX" || type.text == "DIALOG") {
      if (name.kind == RcToken::Kind::kName && !defines_.contains(name.text)) {
        Fail(name, "dialog " + name.text + " has no number (#define it)");
      }
      // Controls and strings may use any int as their id, but a dialog's number must fit 16 bits.
      const int64_t id = name.kind == RcToken::Kind::kNumber ? name.value : NameValue(name);
      if (id < 0 || id > 0xFFFF) Fail(name, "dialog number out of range");
      Dialog(static_cast<int>(id), name);
    } else {
      Fail(type, "unsupported resource type " + type.text);
    }
  }
  // Moves the result out, so a parser is good for one Parse.
  return std::move(script_);
}

void RcParser::SkipBlock() {
  ExpectBegin();
  // Counts the BEGIN already taken; nested blocks raise the count, and the loop ends after taking
  // the END that matches the first.
  int depth = 1;
  while (depth > 0) {
    if (Peek().kind == RcToken::Kind::kEnd) Fail(Peek(), "BEGIN without END");
    if (IsBegin()) ++depth;
    if (IsEnd()) --depth;
    Take();
  }
}

void RcParser::Dialog(int id, const RcToken& at) {
  for (const RcDialog& dialog : script_.dialogs) {
    if (dialog.id == id) Fail(at, "dialog " + std::to_string(id) + " defined twice");
  }
  RcDialog dialog;
  dialog.id = id;
  dialog.x = Integer();
  ExpectComma();
  dialog.y = Integer();
  ExpectComma();
  dialog.cx = Integer();
  ExpectComma();
  dialog.cy = Integer();
  if (TakeComma()) Integer();  // help id

  bool styled = false;
  bool captioned = false;
  bool font = false;
  // These statements may come in any order, and a repeated one replaces the earlier value.
  while (!IsBegin()) {
    const RcToken statement = Take();
    if (statement.kind != RcToken::Kind::kName) Fail(statement, "expected BEGIN");
    if (statement.text == "STYLE") {
      dialog.style = Style(0);
      styled = true;
    } else if (statement.text == "EXSTYLE") {
      dialog.exstyle = Style(0);
    } else if (statement.text == "CAPTION") {
      dialog.caption = Text();
      captioned = true;
    } else if (statement.text == "FONT") {
      dialog.font_size = Integer();
      ExpectComma();
      dialog.font_name = Text();
      for (int extra = 0; extra < 3 && TakeComma(); ++extra) Integer();  // weight, italic, charset
      font = true;
    } else {
      Fail(statement, "unsupported dialog statement " + statement.text);
    }
  }
  Take();
  // Done after the loop, so that a STYLE written after CAPTION or FONT cannot erase their bits.
  // Without STYLE the start is 0x80880000; a caption makes it 0x80C80000 and a font 0x80C80040.
  if (!styled) dialog.style = kPopup | kBorder | kSysMenu;
  if (captioned) dialog.style |= kCaption;
  if (font) dialog.style |= kSetFont;

  while (!IsEnd()) {
    const RcToken keyword = Take();
    if (keyword.kind == RcToken::Kind::kEnd) Fail(keyword, "dialog without END");
    dialog.controls.push_back(Control(keyword));
  }
  Take();
  script_.dialogs.push_back(std::move(dialog));
}

// Reads the fields in statement order: text if the kind has one, id, then for CONTROL its class
// and style, then position, size and the optional styles.
RcControl RcParser::Control(const RcToken& keyword) {
  const auto kind = std::find_if(kControlKinds.begin(), kControlKinds.end(),
                                 [&](const ControlKind& k) { return k.keyword == keyword.text; });
  if (keyword.kind != RcToken::Kind::kName || kind == kControlKinds.end()) {
    Fail(keyword, "unsupported control statement \"" + keyword.text + "\"");
  }
  RcControl control;
  control.class_name = std::string(kind->class_name);
  control.style = kind->defaults;
  if (kind->has_text) {
    control.text = kind->keyword == "ICON" ? IconText() : Text();
    ExpectComma();
  }
  control.id = Integer();
  ExpectComma();

  if (kind->keyword == "CONTROL") {
    const RcToken classToken = Peek();
    if (classToken.kind == RcToken::Kind::kString) {
      control.class_name = Take().text;
    } else {
      const auto word =
          std::find_if(kClassWords.begin(), kClassWords.end(),
                       [&](const auto& entry) { return entry.first == classToken.text; });
      if (classToken.kind != RcToken::Kind::kName || word == kClassWords.end()) {
        Fail(classToken, "expected a control class");
      }
      control.class_name = std::string(word->second);
      Take();
    }
    ExpectComma();
    control.style = Style(kind->defaults);
    ExpectComma();
  }
  control.x = Integer();
  ExpectComma();
  control.y = Integer();
  // Only ICON may leave out its size. A comma after its position therefore announces a size, and a
  // style can follow only once both sizes are written.
  const bool sized = kind->keyword != "ICON" || IsPunct(",");
  if (sized) {
    ExpectComma();
    control.cx = Integer();
    ExpectComma();
    control.cy = Integer();
  }
  if (TakeComma()) {
    // CONTROL has already given its style, so its last field is the extended style; the others may
    // give a style first and then an extended one.
    if (kind->keyword == "CONTROL") {
      control.exstyle = Style(0);
      return control;
    }
    // Starts from the defaults, so NOT can remove one: LTEXT with NOT 0x20000 goes from 0x50020000
    // to 0x50000000.
    control.style = Style(kind->defaults);
    if (TakeComma()) control.exstyle = Style(0);
  }
  return control;
}

void RcParser::StringTable() {
  while (!IsBegin()) {
    if (Peek().kind == RcToken::Kind::kEnd) Fail(Peek(), "STRINGTABLE without BEGIN");
    Take();  // LANGUAGE and the memory options
  }
  Take();
  while (!IsEnd()) {
    if (Peek().kind == RcToken::Kind::kEnd) Fail(Peek(), "STRINGTABLE without END");
    const RcToken at = Peek();
    const int id = Integer();
    // The comma between id and text is optional.
    TakeComma();
    const std::string text = Text();
    // Looks through the strings of all tables read so far, so an id must be unique in the whole
    // script.
    for (const RcString& entry : script_.strings) {
      if (entry.id == id) Fail(at, "string " + std::to_string(id) + " defined twice");
    }
    script_.strings.push_back(RcString{id, text});
  }
  Take();
}

}  // namespace rcgen
