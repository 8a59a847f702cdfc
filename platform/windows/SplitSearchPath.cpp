/*
 * Cuts a search path into folders in one pass, treating quotes and blanks as ordinary characters.
 */
#include "platform/windows/SplitSearchPath.h"

#include <cstddef>

namespace platform {

std::vector<std::string> SplitSearchPath(const std::string& text) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) folders.push_back(text.substr(start, end - start));
    // When no separator is left this becomes size + 1, which ends the loop.
    start = end + 1;
  }
  return folders;
}

}  // namespace platform
