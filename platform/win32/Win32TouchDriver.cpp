/*
 * Forwards each call of the touch driver port to one imported Halvo function. References turn into
 * pointers to the caller's own storage, without a copy in between, and the driver's result code
 * goes back unchanged, so judging success is left to the caller. Nothing is kept between calls.
 */
#include "platform/win32/Win32TouchDriver.h"

#include "driver/HalvoApi.h"

namespace platform {

int32_t Win32TouchDriver::GetScreenInfo(int32_t& count) {
  // The first argument is left null; only the count has a place to be written.
  return HalvoGetScreenInfo(nullptr, &count);
}

int32_t Win32TouchDriver::GetTouchBoundary(halvo::Boundary& block, int32_t screen) {
  // The screen number goes to the driver unchecked, here and in the other calls that take one.
  return HalvoGetTouchBoundary(&block, screen);
}

int32_t Win32TouchDriver::SetTouchBoundary(const halvo::Boundary& block, int32_t screen) {
  return HalvoSetTouchBoundary(&block, screen);
}

int32_t Win32TouchDriver::GetBeep(halvo::Beep& block, int32_t screen) {
  return HalvoGetBeep(&block, screen);
}

int32_t Win32TouchDriver::SetBeep(const halvo::Beep& block, int32_t screen) {
  return HalvoSetBeep(&block, screen);
}

int32_t Win32TouchDriver::GetDragDelay(halvo::DragDelay& block, int32_t screen) {
  return HalvoGetDragDelay(&block, screen);
}

int32_t Win32TouchDriver::SetDragDelay(const halvo::DragDelay& block, int32_t screen) {
  return HalvoSetDragDelay(&block, screen);
}

int32_t Win32TouchDriver::GetMouseMode(uint16_t& mode, int32_t screen) {
  // The driver gets the address of the caller's 16-bit variable, so its width must stay as
  // declared.
  return HalvoGetMouseMode(&mode, screen);
}

int32_t Win32TouchDriver::SetMouseMode(uint32_t mode, int32_t screen) {
  return HalvoSetMouseMode(mode, screen);
}

int32_t Win32TouchDriver::GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) {
  return HalvoGetRightClickOnHold(&block, screen);
}

int32_t Win32TouchDriver::SetRightClickOnHold(const halvo::RightClickOnHold& block,
                                              int32_t screen) {
  return HalvoSetRightClickOnHold(&block, screen);
}

int32_t Win32TouchDriver::GetCalibrationData(halvo::Calibration& block, int32_t screen) {
  return HalvoGetCalibrationData(&block, screen);
}

int32_t Win32TouchDriver::SetCalibrationData(const halvo::Calibration& block, int32_t screen) {
  return HalvoSetCalibrationData(&block, screen);
}

int32_t Win32TouchDriver::GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) {
  // This call and the two below it go to the functions with the HalvoIF_ prefix.
  return HalvoIF_GetDiagnosticsData(&buffer, screen);
}

int32_t Win32TouchDriver::SendTouchsetCommand(halvo::TouchSetPacket& packet) {
  // The packet is passed by a pointer that is not const, so a caller should not count on its
  // contents staying the same.
  return HalvoIF_SendTouchsetCommand(&packet);
}

int32_t Win32TouchDriver::GetTouchsetResponse(halvo::TouchSetPacket& packet) {
  // The response has its place in the packet the caller supplies, and the result code tells how
  // the call itself went.
  return HalvoIF_GetTouchsetResponse(&packet);
}

}  // namespace platform
