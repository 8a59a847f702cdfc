#pragma once

#include <string>

namespace platform {

// The argument text of a full command line: what follows the program's own path and the white
// space after it, skipped the way the C runtime skips it for WinMain.
std::string SplitArgumentText(const std::string& commandLine);

}  // namespace platform
