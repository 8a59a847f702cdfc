#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// An injected failure of one driver operation: from the `from`-th call of that name on (counted
// over the calls the fault applies to), `times` calls, or every one when times is none, return
// `status` and change nothing.
struct DriverFault {
  std::string call;  // the operation's exported name, e.g. "HalvoGetCalibrationData"
  int32_t status = 0;
  std::optional<int32_t> screen;  // none: every screen (and the screen-count query)
  int64_t from = 1;
  std::optional<int64_t> times;

  friend bool operator==(const DriverFault&, const DriverFault&) = default;
};

}  // namespace sim
