#include "loader/touch/DisplayAlignment.h"

#include <cmath>
#include <limits>

#include "common/Int32Arithmetic.h"

namespace loader {
namespace {

// Conversion to a 32-bit integer, truncating toward zero. Values beyond the range (only from
// displays no desktop has) stop at its ends rather than being undefined.
int32_t Trunc(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  if (value <= kLow) return std::numeric_limits<int32_t>::min();
  if (value >= kHigh) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

using common::Wrap32;

double Magnitude(int32_t a, int32_t b) { return std::fabs(static_cast<double>(a) - b); }

}  // namespace

void DisplayAlignment::PlaceOnDisplay(TouchScreenRecord& record, const DisplayRecord& display) {
  const ui::Rect& rect = display.MonitorInfo.MonitorRect;
  record.Boundary.MinX = Wrap32(int64_t{rect.left} + kBoundaryInset);
  record.Boundary.MaxX = Wrap32(int64_t{rect.right} - kBoundaryInset);
  record.Boundary.MinY = Wrap32(int64_t{rect.top} + kBoundaryInset);
  record.Boundary.MaxY = Wrap32(int64_t{rect.bottom} - kBoundaryInset);
  record.Boundary.Mode = kMode;
  halvo::Calibration& c = record.Calibration;
  c.Mode = kMode;
  c.ResolutionX = static_cast<int32_t>(display.DisplayMode.dmPelsWidth);
  c.ResolutionY = static_cast<int32_t>(display.DisplayMode.dmPelsHeight);
  c.PositionX = rect.left;
  c.PositionY = rect.top;
  c.DesktopWidth = display.DesktopWidth;
  c.DesktopHeight = display.DesktopHeight;
  c.OriginX = rect.left;
  c.OriginY = rect.top;
  c.Active = 1;
  c.Reserved = 0;
}

void DisplayAlignment::AlignToDisplay(TouchScreenRecord& record, const DisplayRecord& display) {
  const ui::Rect& rect = display.MonitorInfo.MonitorRect;
  halvo::Calibration& c = record.Calibration;
  PlaceOnDisplay(record, display);
  // Only an offset this load's file gave is aligned. Any other is the driver's: aligned by an
  // earlier load or calibrated by hand, it would move again at every load and walk the screen off
  // its display. Each offset stands on its own.
  if (record.OffsetsFromFile.X) {
    c.OffsetX = Wrap32(int64_t{c.OffsetX} + Trunc(double{display.LeftEdgeShare} * kOffsetScale));
  }
  if (record.OffsetsFromFile.Y) {
    c.OffsetY = Wrap32(int64_t{Trunc((static_cast<double>(c.OffsetY) - kOffsetBase) *
                                     (1 - double{display.TopEdgeShare}))} +
                       kOffsetBase);
    c.OffsetY = Trunc((1 - double{display.BottomEdgeShare}) * c.OffsetY);
  }
  c.XConsumption =
      Trunc(Magnitude(rect.left, rect.right) / display.DesktopWidth * kConsumptionScale);
  c.YConsumption =
      Trunc(Magnitude(rect.top, rect.bottom) / display.DesktopHeight * kConsumptionScale);
}

void DisplayAlignment::AlignToPrimary(TouchScreenRecord& record, const DisplayRecord& display) {
  PlaceOnDisplay(record, display);
  record.Calibration.XConsumption = Trunc(double{display.WidthShare} * kConsumptionScale);
  record.Calibration.YConsumption = Trunc(double{display.HeightShare} * kConsumptionScale);
}

halvo::Boundary DisplayAlignment::IdentificationBand(int32_t screen,
                                                     const halvo::Boundary& current) {
  halvo::Boundary band = current;
  band.MaxX = Wrap32(9 + int64_t{10} * screen);
  band.MinX = Wrap32(5 + int64_t{10} * screen);
  band.MaxY = 100;
  band.MinY = 50;
  band.Mode = kMode;
  return band;
}

int32_t DisplayAlignment::ScreenFromTouchX(int32_t x, const DisplayRecord& display,
                                           int32_t screenCount) {
  const int32_t sum = Wrap32(int64_t{x} + display.MonitorInfo.MonitorRect.left);
  const int32_t quotient = sum / 10;
  return quotient < 0 || quotient >= screenCount ? -1 : quotient;
}

}  // namespace loader
