#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace common {

// Paths travel in fixed buffers of the platform's path size (terminating zero included).
inline constexpr size_t kPathBufferSize = 260;

// The text when it fits a buffer of `bufferSize` bytes with its terminating zero. A path that
// does not fit is refused rather than cut: a cut path names another file.
inline std::optional<std::string> FitBuffer(std::string text, size_t bufferSize) {
  if (text.size() >= bufferSize) return std::nullopt;
  return text;
}

}  // namespace common
