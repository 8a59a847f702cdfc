#pragma once

#include <cstdint>

namespace loader {

// What a tool may learn of a load beyond what reaches the driver and Windows. Pelmar itself
// keeps no log; nobody observes it on Windows.
class LoadObserver {
 public:
  virtual ~LoadObserver() = default;
  // The load left the screen's OffsetX, OffsetY or both as the driver held them, because this
  // load's file did not give them. Told once per screen and load, after its alignment.
  virtual void OnOffsetsKept(int32_t screen, bool offsetX, bool offsetY) = 0;
};

}  // namespace loader
