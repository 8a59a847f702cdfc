#pragma once

// The window, dialog and control style names a resource script may use, with the values the
// Windows headers give them, and the standard dialog command ids.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rcgen {

class StyleConstants {
 public:
  static std::optional<int64_t> Find(std::string_view name);
};

}  // namespace rcgen
