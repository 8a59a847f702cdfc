#include "sim/driver/SimTouchDriver.h"

#include "sim/driver/DriverOperation.h"

namespace sim {

void SimTouchDriver::Log(const char* operation, int32_t screen) {
  calls_.push_back(DriverCall{clock_.Now(), operation, screen});
}

int32_t SimTouchDriver::GetScreenInfo(int32_t& count) {
  Log(driver_operation::kGetScreenInfo, -1);
  return model_.GetScreenInfo(count);
}

int32_t SimTouchDriver::GetTouchBoundary(halvo::Boundary& block, int32_t screen) {
  Log(driver_operation::kGetTouchBoundary, screen);
  return model_.GetTouchBoundary(block, screen);
}

int32_t SimTouchDriver::SetTouchBoundary(const halvo::Boundary& block, int32_t screen) {
  Log(driver_operation::kSetTouchBoundary, screen);
  return model_.SetTouchBoundary(block, screen);
}

int32_t SimTouchDriver::GetBeep(halvo::Beep& block, int32_t screen) {
  Log(driver_operation::kGetBeep, screen);
  return model_.GetBeep(block, screen);
}

int32_t SimTouchDriver::SetBeep(const halvo::Beep& block, int32_t screen) {
  Log(driver_operation::kSetBeep, screen);
  return model_.SetBeep(block, screen);
}

int32_t SimTouchDriver::GetDragDelay(halvo::DragDelay& block, int32_t screen) {
  Log(driver_operation::kGetDragDelay, screen);
  return model_.GetDragDelay(block, screen);
}

int32_t SimTouchDriver::SetDragDelay(const halvo::DragDelay& block, int32_t screen) {
  Log(driver_operation::kSetDragDelay, screen);
  return model_.SetDragDelay(block, screen);
}

int32_t SimTouchDriver::GetMouseMode(uint16_t& mode, int32_t screen) {
  Log(driver_operation::kGetMouseMode, screen);
  return model_.GetMouseMode(mode, screen);
}

int32_t SimTouchDriver::SetMouseMode(uint32_t mode, int32_t screen) {
  Log(driver_operation::kSetMouseMode, screen);
  return model_.SetMouseMode(mode, screen);
}

int32_t SimTouchDriver::GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) {
  Log(driver_operation::kGetRightClickOnHold, screen);
  return model_.GetRightClickOnHold(block, screen);
}

int32_t SimTouchDriver::SetRightClickOnHold(const halvo::RightClickOnHold& block, int32_t screen) {
  Log(driver_operation::kSetRightClickOnHold, screen);
  return model_.SetRightClickOnHold(block, screen);
}

int32_t SimTouchDriver::GetCalibrationData(halvo::Calibration& block, int32_t screen) {
  Log(driver_operation::kGetCalibrationData, screen);
  return model_.GetCalibrationData(block, screen);
}

int32_t SimTouchDriver::SetCalibrationData(const halvo::Calibration& block, int32_t screen) {
  Log(driver_operation::kSetCalibrationData, screen);
  return model_.SetCalibrationData(block, screen);
}

int32_t SimTouchDriver::GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) {
  Log(driver_operation::kGetDiagnosticsData, screen);
  return model_.GetDiagnosticsData(buffer, screen);
}

int32_t SimTouchDriver::SendTouchsetCommand(halvo::TouchSetPacket& packet) {
  Log(driver_operation::kSendTouchsetCommand, packet.Screen);
  return model_.SendTouchsetCommand(packet);
}

int32_t SimTouchDriver::GetTouchsetResponse(halvo::TouchSetPacket& packet) {
  Log(driver_operation::kGetTouchsetResponse, packet.Screen);
  return model_.GetTouchsetResponse(packet);
}

}  // namespace sim
