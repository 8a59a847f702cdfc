#pragma once

// The touch driver's operations, argument for argument. Results are the driver's status codes;
// 0 is success.

#include <cstdint>

#include "platform/DriverBlocks.h"

namespace platform {

class TouchDriver {
 public:
  // What every operation returns while the driver's libraries are not loaded: missing, of the
  // other architecture, or lacking an operation.
  static constexpr int32_t kNotLoaded = -1;

  virtual ~TouchDriver() = default;

  // HalvoPubIf.dll
  virtual int32_t GetScreenInfo(int32_t& count) = 0;
  virtual int32_t GetTouchBoundary(halvo::Boundary& block, int32_t screen) = 0;
  virtual int32_t SetTouchBoundary(const halvo::Boundary& block, int32_t screen) = 0;
  virtual int32_t GetBeep(halvo::Beep& block, int32_t screen) = 0;
  virtual int32_t SetBeep(const halvo::Beep& block, int32_t screen) = 0;
  virtual int32_t GetDragDelay(halvo::DragDelay& block, int32_t screen) = 0;
  virtual int32_t SetDragDelay(const halvo::DragDelay& block, int32_t screen) = 0;
  virtual int32_t GetMouseMode(uint16_t& mode, int32_t screen) = 0;
  virtual int32_t SetMouseMode(uint32_t mode, int32_t screen) = 0;
  virtual int32_t GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) = 0;
  virtual int32_t SetRightClickOnHold(const halvo::RightClickOnHold& block, int32_t screen) = 0;
  virtual int32_t GetCalibrationData(halvo::Calibration& block, int32_t screen) = 0;
  virtual int32_t SetCalibrationData(const halvo::Calibration& block, int32_t screen) = 0;

  // HalvoIntf.dll
  virtual int32_t GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) = 0;
  virtual int32_t SendTouchsetCommand(halvo::TouchSetPacket& packet) = 0;
  virtual int32_t GetTouchsetResponse(halvo::TouchSetPacket& packet) = 0;
};

}  // namespace platform
