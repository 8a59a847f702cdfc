#include "sim/driver/SimTouchDriver.h"

namespace sim {

void SimTouchDriver::Log(const char* operation, int32_t screen) {
  calls_.push_back(DriverCall{clock_.Now(), operation, screen});
}

int32_t SimTouchDriver::GetScreenInfo(int32_t& count) {
  Log("HalvoGetScreenInfo", -1);
  return model_.GetScreenInfo(count);
}

int32_t SimTouchDriver::GetTouchBoundary(halvo::Boundary& block, int32_t screen) {
  Log("HalvoGetTouchBoundary", screen);
  return model_.GetTouchBoundary(block, screen);
}

int32_t SimTouchDriver::SetTouchBoundary(const halvo::Boundary& block, int32_t screen) {
  Log("HalvoSetTouchBoundary", screen);
  return model_.SetTouchBoundary(block, screen);
}

int32_t SimTouchDriver::GetBeep(halvo::Beep& block, int32_t screen) {
  Log("HalvoGetBeep", screen);
  return model_.GetBeep(block, screen);
}

int32_t SimTouchDriver::SetBeep(const halvo::Beep& block, int32_t screen) {
  Log("HalvoSetBeep", screen);
  return model_.SetBeep(block, screen);
}

int32_t SimTouchDriver::GetDragDelay(halvo::DragDelay& block, int32_t screen) {
  Log("HalvoGetDragDelay", screen);
  return model_.GetDragDelay(block, screen);
}

int32_t SimTouchDriver::SetDragDelay(const halvo::DragDelay& block, int32_t screen) {
  Log("HalvoSetDragDelay", screen);
  return model_.SetDragDelay(block, screen);
}

int32_t SimTouchDriver::GetMouseMode(uint16_t& mode, int32_t screen) {
  Log("HalvoGetMouseMode", screen);
  return model_.GetMouseMode(mode, screen);
}

int32_t SimTouchDriver::SetMouseMode(uint32_t mode, int32_t screen) {
  Log("HalvoSetMouseMode", screen);
  return model_.SetMouseMode(mode, screen);
}

int32_t SimTouchDriver::GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) {
  Log("HalvoGetRightClickOnHold", screen);
  return model_.GetRightClickOnHold(block, screen);
}

int32_t SimTouchDriver::SetRightClickOnHold(const halvo::RightClickOnHold& block, int32_t screen) {
  Log("HalvoSetRightClickOnHold", screen);
  return model_.SetRightClickOnHold(block, screen);
}

int32_t SimTouchDriver::GetCalibrationData(halvo::Calibration& block, int32_t screen) {
  Log("HalvoGetCalibrationData", screen);
  return model_.GetCalibrationData(block, screen);
}

int32_t SimTouchDriver::SetCalibrationData(const halvo::Calibration& block, int32_t screen) {
  Log("HalvoSetCalibrationData", screen);
  return model_.SetCalibrationData(block, screen);
}

int32_t SimTouchDriver::GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) {
  Log("HalvoIF_GetDiagnosticsData", screen);
  return model_.GetDiagnosticsData(buffer, screen);
}

int32_t SimTouchDriver::SendTouchsetCommand(halvo::TouchSetPacket& packet) {
  Log("HalvoIF_SendTouchsetCommand", packet.Screen);
  return model_.SendTouchsetCommand(packet);
}

int32_t SimTouchDriver::GetTouchsetResponse(halvo::TouchSetPacket& packet) {
  Log("HalvoIF_GetTouchsetResponse", packet.Screen);
  return model_.GetTouchsetResponse(packet);
}

}  // namespace sim
