/*
 * Offers the touch driver port as direct calls into libraries the executable is linked with, so
 * there is no load step to run first and no state in the object. Getters take a block to fill by
 * reference and setters take a const one; the return value is the driver's own result code in both
 * cases.
 */
#pragma once

#include <cstdint>

#include "platform/TouchDriver.h"

namespace platform {

// The touch driver's libraries, linked by import; the executable links HalvoPubIf and HalvoIntf.
class Win32TouchDriver : public TouchDriver {
 public:
  int32_t GetScreenInfo(int32_t& count) override;
  int32_t GetTouchBoundary(halvo::Boundary& block, int32_t screen) override;
  int32_t SetTouchBoundary(const halvo::Boundary& block, int32_t screen) override;
  int32_t GetBeep(halvo::Beep& block, int32_t screen) override;
  int32_t SetBeep(const halvo::Beep& block, int32_t screen) override;
  int32_t GetDragDelay(halvo::DragDelay& block, int32_t screen) override;
  int32_t SetDragDelay(const halvo::DragDelay& block, int32_t screen) override;
  // The mode is 16 bits wide when read but 32 when set, so a value read here widens without loss
  // on its way to SetMouseMode.
  int32_t GetMouseMode(uint16_t& mode, int32_t screen) override;
  int32_t SetMouseMode(uint32_t mode, int32_t screen) override;
  int32_t GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) override;
  int32_t SetRightClickOnHold(const halvo::RightClickOnHold& block, int32_t screen) override;
  int32_t GetCalibrationData(halvo::Calibration& block, int32_t screen) override;
  int32_t SetCalibrationData(const halvo::Calibration& block, int32_t screen) override;

  int32_t GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) override;
  // Neither this call nor GetTouchsetResponse takes a screen number, unlike GetDiagnosticsData.
  int32_t SendTouchsetCommand(halvo::TouchSetPacket& packet) override;
  int32_t GetTouchsetResponse(halvo::TouchSetPacket& packet) override;
};

}  // namespace platform
