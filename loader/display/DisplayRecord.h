#pragma once

#include <cstdint>

#include "platform/Monitors.h"

namespace loader {

// One display monitor and where it lies in the desktop. A new record is all zeros, with no
// device context, so a field the enumeration does not fill reads as 0.
struct DisplayRecord {
  platform::DeviceContextHandle DeviceContext = platform::kNoDeviceContext;
  int32_t DisplayNumber = 0;  // the number after "DISPLAY" in the device name
  platform::MonitorInfo MonitorInfo;
  // Fractions of the desktop's width or height.
  float LeftEdgeShare = 0;    // from the desktop's left edge to the display's
  float RightEdgeShare = 0;   // from the display's right edge to the desktop's
  float TopEdgeShare = 0;     // from the desktop's top edge to the display's
  float BottomEdgeShare = 0;  // from the display's bottom edge to the desktop's
  float WidthShare = 0;
  float HeightShare = 0;
  // The desktop spanned by every display and the origin; the same in every record.
  int32_t DesktopWidth = 0;
  int32_t DesktopHeight = 0;
  // The extremes of the displays' rectangles, without the origin.
  int32_t DesktopLeft = 0;
  int32_t DesktopRight = 0;
  int32_t DesktopTop = 0;
  int32_t DesktopBottom = 0;
  platform::DisplayMode DisplayMode;
};

}  // namespace loader
