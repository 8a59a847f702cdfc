#pragma once

#include <cstddef>
#include <string>

#include "platform/Shell.h"

namespace loader {

// The argument string is copied into a working buffer of this size before it is split.
inline constexpr size_t kArgumentBufferSize = 520;
// The configuration path's buffer, terminating zero included.
inline constexpr size_t kConfigPathBufferSize = 1024;

// What Pelmar's command line asks for. Both options are found by a case-sensitive search
// anywhere in the argument string.
struct StartupOptions {
  std::string ConfigPath;
  bool DebugMode = false;
};

StartupOptions ReadStartupOptions(platform::Shell& shell);

}  // namespace loader
