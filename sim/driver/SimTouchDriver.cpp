/*
 * Puts a call log in front of the driver model: each operation passes its arguments to model_, and
 * Log records the outcome in calls_ with the time from clock_ before handing the status back. The
 * log is therefore in the order the calls finished, and failed calls are in it as well as
 * successful ones.
 */
#include "sim/driver/SimTouchDriver.h"

#include "platform/DriverOperation.h"

namespace sim {

// The status is an argument, so the model has already run when the time is read here. Returning it
// unchanged lets each operation log and answer in a single statement.
int32_t SimTouchDriver::Log(const char* operation, int32_t screen, int32_t status) {
  calls_.push_back(DriverCall{clock_.Now(), operation, screen, status});
  return status;
}

int32_t SimTouchDriver::GetScreenInfo(int32_t& count) {
  // This query names no screen, so -1 is logged in its place.
  return Log(platform::driver_operation::kGetScreenInfo, -1, model_.GetScreenInfo(count));
}

int32_t SimTouchDriver::GetTouchBoundary(halvo::Boundary& block, int32_t screen) {
  // The block goes to the model by reference, so what the model writes reaches the caller
  // directly; the log keeps only the status, not the contents.
  return Log(platform::driver_operation::kGetTouchBoundary, screen,
             model_.GetTouchBoundary(block, screen));
}

int32_t SimTouchDriver::SetTouchBoundary(const halvo::Boundary& block, int32_t screen) {
  return Log(platform::driver_operation::kSetTouchBoundary, screen,
             model_.SetTouchBoundary(block, screen));
}

int32_t SimTouchDriver::GetBeep(halvo::Beep& block, int32_t screen) {
  return Log(platform::driver_operation::kGetBeep, screen, model_.GetBeep(block, screen));
}

int32_t SimTouchDriver::SetBeep(const halvo::Beep& block, int32_t screen) {
  return Log(platform::driver_operation::kSetBeep, screen, model_.SetBeep(block, screen));
}

int32_t SimTouchDriver::GetDragDelay(halvo::DragDelay& block, int32_t screen) {
  return Log(platform::driver_operation::kGetDragDelay, screen, model_.GetDragDelay(block, screen));
}

int32_t SimTouchDriver::SetDragDelay(const halvo::DragDelay& block, int32_t screen) {
  return Log(platform::driver_operation::kSetDragDelay, screen, model_.SetDragDelay(block, screen));
}

int32_t SimTouchDriver::GetMouseMode(uint16_t& mode, int32_t screen) {
  return Log(platform::driver_operation::kGetMouseMode, screen, model_.GetMouseMode(mode, screen));
}

int32_t SimTouchDriver::SetMouseMode(uint32_t mode, int32_t screen) {
  return Log(platform::driver_operation::kSetMouseMode, screen, model_.SetMouseMode(mode, screen));
}

int32_t SimTouchDriver::GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) {
  return Log(platform::driver_operation::kGetRightClickOnHold, screen,
             model_.GetRightClickOnHold(block, screen));
}

int32_t SimTouchDriver::SetRightClickOnHold(const halvo::RightClickOnHold& block, int32_t screen) {
  return Log(platform::driver_operation::kSetRightClickOnHold, screen,
             model_.SetRightClickOnHold(block, screen));
}

int32_t SimTouchDriver::GetCalibrationData(halvo::Calibration& block, int32_t screen) {
  return Log(platform::driver_operation::kGetCalibrationData, screen,
             model_.GetCalibrationData(block, screen));
}

int32_t SimTouchDriver::SetCalibrationData(const halvo::Calibration& block, int32_t screen) {
  return Log(platform::driver_operation::kSetCalibrationData, screen,
             model_.SetCalibrationData(block, screen));
}

int32_t SimTouchDriver::GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) {
  return Log(platform::driver_operation::kGetDiagnosticsData, screen,
             model_.GetDiagnosticsData(buffer, screen));
}

int32_t SimTouchDriver::SendTouchsetCommand(halvo::TouchSetPacket& packet) {
  // Copied before the call because the model gets the packet by non-const reference and may change
  // it. Reading packet.Screen among the arguments of Log would not do, since C++ does not fix the
  // order in which arguments are evaluated.
  const int32_t screen = packet.Screen;  // as the caller named it
  return Log(platform::driver_operation::kSendTouchsetCommand, screen,
             model_.SendTouchsetCommand(packet));
}

int32_t SimTouchDriver::GetTouchsetResponse(halvo::TouchSetPacket& packet) {
  // Taken first for the same reason as in SendTouchsetCommand: the response may overwrite the
  // packet.
  const int32_t screen = packet.Screen;  // as the caller named it
  return Log(platform::driver_operation::kGetTouchsetResponse, screen,
             model_.GetTouchsetResponse(packet));
}

}  // namespace sim
