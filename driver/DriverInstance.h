#pragma once

#include "driver/StateFile.h"
#include "sim/driver/TouchDriverModel.h"

namespace driver {

// The driver as one DLL sees it: the model loaded from the state file, and written back after
// a change when this DLL owns the settings.
class DriverInstance {
 public:
  // What the screen-count query returns when there is no usable state file.
  static constexpr int32_t kNoState = 0x2010;

  DriverInstance(StateFile file, bool writes_back);

  sim::TouchDriverModel& model() { return model_; }
  // Call after a set that succeeded.
  void Changed();

 private:
  static sim::DriverSetup Load(const StateFile& file, bool& loaded);

  StateFile file_;
  bool writes_back_;
  bool loaded_ = false;
  sim::TouchDriverModel model_;
};

}  // namespace driver
