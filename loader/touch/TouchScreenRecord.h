#pragma once

#include <cstdint>

#include "loader/touch/DriverBlockSet.h"
#include "platform/DriverBlocks.h"

namespace loader {

// HardwareFlags: one size bit (readers take the first set, in this order), then the interface.
inline constexpr uint32_t kSize12 = 0x1;
inline constexpr uint32_t kSize15 = 0x2;
inline constexpr uint32_t kSize17 = 0x4;
inline constexpr uint32_t kSize19 = 0x8;
// The whole word when the size query never got an answer: no size and no interface bit.
inline constexpr uint32_t kSizeNotIdentified = 16;
inline constexpr uint32_t kSerial = 0x10000;
inline constexpr uint32_t kUsb = 0x20000;

// One touch screen as the driver and the system report it; a working copy until applied.
struct TouchScreenRecord {
  halvo::Calibration Calibration{};
  halvo::Boundary Boundary{};
  // The boundary as the driver gave it when the table was read: what the screen gets back when
  // its aligned boundary cannot be written.
  halvo::Boundary BoundaryAsRead{};
  halvo::Beep Beep{};
  halvo::DragDelay DragDelay{};
  halvo::RightClickOnHold RightClickOnHold{};
  uint16_t MouseMode = 0;
  uint32_t HardwareFlags = 0;
  int32_t DoubleClickWidth = 0;
  int32_t DoubleClickHeight = 0;
  uint32_t DoubleClickTime = 0;
  // The calibration offsets this load's configuration file gave for the screen.
  struct FileOffsets {
    bool X = false;
    bool Y = false;
  };
  FileOffsets OffsetsFromFile;
  // The blocks whose get succeeded. Any other holds nothing of the screen's (a get that failed
  // may have left it as made, all zeros) and is never written back, so the screen keeps the
  // driver's own settings for it.
  DriverBlockSet given_;
};

}  // namespace loader
