#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace loader {

// The argument string is copied into a working buffer of this size before it is split.
inline constexpr size_t kArgumentBufferSize = 520;
// The configuration path's buffer, terminating zero included.
inline constexpr size_t kConfigPathBufferSize = 1024;

// The path the `CONFIG=` option names: the second piece of the argument string split at runs of
// '='. Nothing when the option is absent or gives no usable path (see the definition).
std::optional<std::string> ConfigPathOption(const std::string& argumentText);

// True when the argument string holds `DEBUG` anywhere.
bool DebugOption(const std::string& argumentText);

}  // namespace loader
