#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace touchrig {

// How a program's run on the simulated computer ended.
struct RunOutcome {
  std::optional<int> exit_code;        // none when it stalled
  std::optional<std::string> stalled;  // why it could never have ended
  int64_t virtual_ms = 0;
};

}  // namespace touchrig
