#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "sim/driver/DriverSetup.h"
#include "sim/driver/RigValue.h"

namespace sim {

// The driver's state as JSON: a rig's "driver" object (also the driver state file of the
// Windows build) and the "screens" array of a run's result. Block fields keep the names they
// have in the code; drag_delay and right_click_on_hold are arrays of words.
class DriverStateJson {
 public:
  // Reads a "driver" object; throws RigError naming the JSON path of the first fault.
  static DriverSetup Read(const RigValue& driver);
  // The same shape Read takes, so a state written here reads back unchanged.
  static nlohmann::ordered_json Write(const DriverSetup& setup);
  // Every named field of every block, and the mouse mode, per screen.
  static nlohmann::ordered_json WriteScreens(const std::vector<ScreenSetup>& screens);

 private:
  // The setup of a driver the rig says is not installed; nothing when it is.
  static std::optional<DriverSetup> ReadNotInstalled(const RigValue& driver);
  static ScreenSetup ReadScreen(const RigValue& screen);
  static DriverFault ReadFault(const RigValue& fault, size_t screens);
  static nlohmann::ordered_json WriteScreen(const ScreenSetup& screen, bool with_hardware);
};

}  // namespace sim
