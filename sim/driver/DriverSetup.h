#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/DriverBlocks.h"
#include "sim/driver/DriverFault.h"

namespace sim {

// One attached touch screen: its settings blocks and how its hardware answers.
struct ScreenSetup {
  halvo::Calibration calibration{};
  halvo::Boundary boundary{};
  halvo::Beep beep{};
  halvo::DragDelay drag_delay{};
  halvo::RightClickOnHold right_click_on_hold{};
  uint16_t mouse_mode = 0;
  // Reported at byte 4 of the diagnostics buffer: 1 USB, 2 serial, else neither.
  int32_t diagnostics = 0;
  // Response bytes 3 and 4 to the size query; none: the screen never answers recognisably.
  std::optional<std::array<uint8_t, 2>> size_answer;
  // The first size query (counted from 1) that gets size_answer.
  int answer_on_attempt = 1;
  // The display the screen is physically mounted on.
  std::optional<int> mounted_on;
};

// The touch driver as a computer starts with it.
struct DriverSetup {
  // What the screen-count query returns; non-zero is the driver's failure.
  int32_t screen_info_result = 0;
  std::vector<ScreenSetup> screens;
  std::vector<DriverFault> faults;
  // False: the driver's libraries are not on the computer at all; nothing else applies.
  bool installed = true;
};

}  // namespace sim
