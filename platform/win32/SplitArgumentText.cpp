#include "platform/win32/SplitArgumentText.h"

#include <cstddef>

namespace platform {
namespace {

// The runtime takes every control character as white space, and compares bytes unsigned so
// that text in the code page's upper half is never white space.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string SplitArgumentText(const std::string& commandLine) {
  size_t at = 0;
  // Quotes toggle, so a path quoted only in part still holds its spaces.
  bool quoted = false;
  while (at < commandLine.size() && (quoted || !IsSpace(commandLine[at]))) {
    if (commandLine[at] == '"') quoted = !quoted;
    ++at;
  }
  while (at < commandLine.size() && IsSpace(commandLine[at])) ++at;
  return commandLine.substr(at);
}

}  // namespace platform
