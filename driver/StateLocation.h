#pragma once

#include <string>

namespace driver {

// Where the driver DLLs keep their state: the file named by HALVO_DRIVER_STATE when it is set,
// else HalvoDriverState.json in the folder of the DLL itself.
class StateLocation {
 public:
  static std::string Resolve();
};

}  // namespace driver
