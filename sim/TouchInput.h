#pragma once

// Where the scripted user's touches land: a touch on a screen's panel becomes a press at the
// desktop point inside the screen's current boundary, as the touch driver would report it.

#include <cstdint>
#include <optional>

#include "platform/Ui.h"
#include "sim/SimMonitors.h"
#include "sim/UserStep.h"
#include "sim/driver/TouchDriverModel.h"

namespace sim {

class TouchInput {
 public:
  struct Touch {
    int32_t screen = 0;
    ui::Point desktop{0, 0};
  };

  TouchInput(const SimMonitors& monitors, const TouchDriverModel& driver)
      : monitors_(monitors), driver_(driver) {}

  // The display a window covers: the one whose area it fills, else the one holding its top-left
  // corner.
  std::optional<int32_t> DisplayCovered(const ui::Rect& window) const;
  // The touch a step makes while a prompt covers `display`; nothing when no screen is touched
  // (none is mounted there, or the screen is unknown).
  std::optional<Touch> TouchFor(const UserStep& step, std::optional<int32_t> display) const;

 private:
  const SimMonitors& monitors_;
  const TouchDriverModel& driver_;
};

}  // namespace sim
