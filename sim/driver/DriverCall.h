#pragma once

#include <cstdint>
#include <string>

namespace sim {

// One call that reached the touch driver, named as the driver's exported function.
struct DriverCall {
  int64_t t = 0;  // virtual milliseconds
  std::string operation;
  int32_t screen = -1;  // the screen named by the call; -1 for the screen-count query
  int32_t status = 0;   // what the driver returned

  friend bool operator==(const DriverCall&, const DriverCall&) = default;
};

}  // namespace sim
