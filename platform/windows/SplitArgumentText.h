#pragma once

#include <string>

namespace platform {

// The argument text of a full command line: what follows the program's own path and the white
// space after it, skipped the way the C runtime skips it for WinMain.
std::string SplitArgumentText(const std::string& commandLine);

// White space to the C runtime: every control character too. Bytes compare unsigned, so that
// text in the code page's upper half is never white space.
inline bool IsCommandLineSpace(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace platform
