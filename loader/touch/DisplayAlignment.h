#pragma once

#include <cstdint>

#include "loader/display/DisplayRecord.h"
#include "loader/touch/TouchScreenRecord.h"

namespace loader {

// The arithmetic that ties a touch screen to a display: in double precision, truncating toward
// zero into 32-bit words.
class DisplayAlignment {
 public:
  // The driver's scales of offsets and consumptions.
  static constexpr int32_t kOffsetScale = 65535;
  static constexpr int32_t kOffsetBase = 65536;
  static constexpr int32_t kConsumptionScale = 49151;
  // The boundary lies this many pixels inside the display.
  static constexpr int32_t kBoundaryInset = 2;
  static constexpr int32_t kMode = 2;

  // The record's boundary and calibration for the display it is mounted on. Shifts in place the
  // offsets this load's file gave; the others stay as the driver held them.
  static void AlignToDisplay(TouchScreenRecord& record, const DisplayRecord& display);
  // The record placed on the primary display from its stored shares; the offsets stay.
  static void AlignToPrimary(TouchScreenRecord& record, const DisplayRecord& display);

  // Screen i's identification band: X from 5 + 10i to 9 + 10i, Y from 50 to 100. The driver's
  // own words are kept as `current` holds them, so the driver gets back what it gave.
  static halvo::Boundary IdentificationBand(int32_t screen, const halvo::Boundary& current);
  // The screen whose band holds a touch at x of the prompt covering `display`; -1 for none.
  static int32_t ScreenFromTouchX(int32_t x, const DisplayRecord& display, int32_t screenCount);

 private:
  static void PlaceOnDisplay(TouchScreenRecord& record, const DisplayRecord& display);
};

}  // namespace loader
