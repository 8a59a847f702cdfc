#pragma once

#include <string>
#include <vector>

namespace platform {

// The folders of a PATH value: split at ';', empty items left out, in order.
std::vector<std::string> SplitSearchPath(const std::string& text);

}  // namespace platform
