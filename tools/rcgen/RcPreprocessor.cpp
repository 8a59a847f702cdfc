/*
 * Turns script text into a flat list of numbered source lines and a table of object-like defines.
 * A text has its comments stripped and is split into lines; a line is then run as a directive or,
 * when all conditionals around it are on, appended to lines_. An #include goes back through
 * Process, so the included lines land where the directive stood. lines_ and defines_ are shared by
 * all depths and keep growing across calls, while the stack of open conditionals belongs to one
 * text.
 */
#include "tools/rcgen/RcPreprocessor.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "tools/rcgen/RcError.h"

namespace fs = std::filesystem;

namespace rcgen {

namespace {

// Carriage returns count as blanks, so a file with CRLF line ends parses like one with LF.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\f\v");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\f\v");
  return text.substr(first, last - first + 1);
}

// The cast is needed because isalnum is undefined for the negative values a plain char can hold.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The lines of `text` with comments removed; string literals are kept as they are. Plain runs
// are copied whole: this runs over every byte of every script and header.
std::vector<std::string> StripComments(const std::string& text) {
  // Starting with one empty line keeps lines.back() valid from the first byte; entry i is source
  // line i + 1.
  std::vector<std::string> lines(1);
  enum class State { kCode, kString, kBlock } state = State::kCode;
  // When no stop character follows, find_first_of gives npos, and min turns that into the end of
  // the text.
  const auto runEnd = [&text](size_t from, const char* stops) {
    return std::min(text.find_first_of(stops, from), text.size());
  };
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Line breaks are handled before the state is looked at, so a block comment over three lines
    // still yields three lines and later line numbers stay right.
    if (c == '\n') {
      if (state == State::kString) state = State::kCode;  // the lexer reports it
      lines.emplace_back();
      ++i;
      continue;
    }
    switch (state) {
      case State::kCode:
        if (c == '/' && next == '/') {
          i = runEnd(i, "\n");
        } else if (c == '/' && next == '*') {
          state = State::kBlock;
          lines.back() += ' ';
          i += 2;
        } else if (c == '/' || c == '"') {
          if (c == '"') state = State::kString;
          lines.back() += c;
          ++i;
        } else {
          const size_t end = runEnd(i, "\n/\"");
          lines.back().append(text, i, end - i);
          i = end;
        }
        break;
      case State::kString:
        // An escaped pair is copied whole, so the quote in \" does not end the string. A doubled
        // quote, handled next, stays inside the string too.
        if (c == '\\' && next != '\n' && next != '\0') {
          lines.back().append(text, i, 2);
          i += 2;
        } else if (c == '"' && next == '"') {
          lines.back().append(text, i, 2);
          i += 2;
        } else if (c == '"') {
          state = State::kCode;
          lines.back() += c;
          ++i;
        } else {
          // The search starts one past i because c may itself be a stop, a backslash at the end of
          // a line; starting at i would loop forever.
          const size_t end = runEnd(i + 1, "\n\\\"");
          lines.back().append(text, i, end - i);
          i = end;
        }
        break;
      case State::kBlock:
        if (c == '*' && next == '/') {
          state = State::kCode;
          i += 2;
        } else {
          i = runEnd(i + 1, "\n*");
        }
        break;
    }
  }
  return lines;
}

}  // namespace

// Reading a folder would throw from the stream.
std::optional<std::string> RcPreprocessor::ReadFromDisk(const fs::path& path) {
  // With the error_code overload a missing path gives false instead of an exception.
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void RcPreprocessor::ReadFile(const fs::path& path) {
  const std::optional<std::string> text = read_(path);
  if (!text) throw RcError(path.string(), 0, "cannot open the file");
  Process(*text, path.string(), path.parent_path(), 0);
}

void RcPreprocessor::ReadText(const std::string& text, const std::string& name,
                              const fs::path& folder) {
  Process(text, name, folder, 0);
}

void RcPreprocessor::Include(const fs::path& path, const std::string& from, int line, int depth) {
  // The outermost text has depth 0, so sixteen levels of includes are accepted. This also ends a
  // header that includes itself.
  if (depth >= kMaxIncludeDepth) throw RcError(from, line, "#include nested too deeply");
  const std::optional<std::string> text = read_(path);
  if (!text) throw RcError(from, line, "cannot open include file \"" + path.string() + "\"");
  Process(*text, path.string(), path.parent_path(), depth + 1);
}

void RcPreprocessor::Process(const std::string& text, const std::string& name,
                             const fs::path& folder, int depth) {
  const std::vector<std::string> lines = StripComments(text);
  std::vector<bool> active;
  std::vector<int> opened;  // where each open #ifdef or #ifndef is
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::string trimmed = Trim(lines[i]);
    if (trimmed.starts_with("#")) {
      // Directive adds or removes at most one entry, so comparing sizes is enough to keep opened
      // in step with active; #else leaves the size alone.
      const size_t before = active.size();
      Directive(Trim(trimmed.substr(1)), name, number, folder, depth, active);
      if (active.size() > before) opened.push_back(number);
      if (active.size() < before) opened.pop_back();
    } else if (std::all_of(active.begin(), active.end(), [](bool on) { return on; })) {
      // The line is stored untrimmed. Blank ones are dropped, which is why the number is stored
      // with the text.
      if (!trimmed.empty()) lines_.push_back(Line{name, number, lines[i]});
    }
  }
  if (!active.empty()) {
    throw RcError(name, opened.back(), "#ifdef or #ifndef without #endif");
  }
}

void RcPreprocessor::Directive(const std::string& body, const std::string& name, int line,
                               const fs::path& folder, int depth, std::vector<bool>& active) {
  size_t end = 0;
  while (end < body.size() && IsNameChar(body[end])) ++end;
  const std::string directive = body.substr(0, end);
  const std::string rest = Trim(body.substr(end));
  size_t nameEnd = 0;
  while (nameEnd < rest.size() && IsNameChar(rest[nameEnd])) ++nameEnd;
  const std::string macro = rest.substr(0, nameEnd);

  if (directive == "ifdef" || directive == "ifndef") {
    if (macro.empty()) throw RcError(name, line, "#" + directive + " needs a name");
    // An entry is pushed even inside a skipped region, so that its #else and #endif find their
    // partner. For an undefined name, #ifdef pushes false and #ifndef pushes true.
    active.push_back(defines_.contains(macro) == (directive == "ifdef"));
    return;
  }
  if (directive == "else") {
    if (active.empty()) throw RcError(name, line, "#else without #ifdef or #ifndef");
    active.back() = !active.back();
    return;
  }
  if (directive == "endif") {
    if (active.empty()) throw RcError(name, line, "#endif without #ifdef or #ifndef");
    active.pop_back();
    return;
  }
  // Directives below this point have no effect in a skipped region, where even unsupported ones
  // are ignored.
  if (!std::all_of(active.begin(), active.end(), [](bool on) { return on; })) return;

  if (directive == "include") {
    if (rest.size() >= 2 && rest.front() == '<' && rest.back() == '>') return;  // built in
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
      throw RcError(name, line, "#include needs a \"file\" or <file> name");
    }
    Include(folder / rest.substr(1, rest.size() - 2), name, line, depth);
  } else if (directive == "define") {
    if (macro.empty()) throw RcError(name, line, "#define needs a name");
    // Only a parenthesis directly after the name marks a macro with parameters: "#define A (1)"
    // has a blank there and defines A as "(1)".
    if (nameEnd < rest.size() && rest[nameEnd] == '(') {
      throw RcError(name, line, "function-like macro " + macro + " is not supported");
    }
    defines_[macro] = Define{Trim(rest.substr(nameEnd)), name, line};
  } else if (directive == "undef") {
    defines_.erase(macro);
  } else if (directive != "pragma") {
    throw RcError(name, line, "unsupported directive #" + directive);
  }
}

}  // namespace rcgen
