#include "platform/windows/SplitArgumentText.h"

#include <cstddef>

namespace platform {

std::string SplitArgumentText(const std::string& commandLine) {
  size_t at = 0;
  // Quotes toggle, so a path quoted only in part still holds its spaces.
  bool quoted = false;
  while (at < commandLine.size() && (quoted || !IsCommandLineSpace(commandLine[at]))) {
    if (commandLine[at] == '"') quoted = !quoted;
    ++at;
  }
  while (at < commandLine.size() && IsCommandLineSpace(commandLine[at])) ++at;
  return commandLine.substr(at);
}

}  // namespace platform
