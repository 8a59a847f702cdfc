/*
 * Stands between a caller and another driver. The per-screen queries are forwarded and their
 * status passes through Kept, which stores a fault for the first failure of a call on a screen and
 * hands the status back unchanged, so the caller sees what the wrapped driver answered. The faults
 * gather in faults_ in the order they first occurred, for the owner to read once its queries are
 * done.
 */
#include "tools/rigcapture/RecordingTouchDriver.h"

#include <algorithm>

#include "platform/DriverOperation.h"

namespace rigcapture {

namespace op = platform::driver_operation;

// The status is not compared, so a later failure with another status still counts as the same
// fault.
bool RecordingTouchDriver::Failed(const char* call, int32_t screen) const {
  return std::any_of(faults_.begin(), faults_.end(), [&](const sim::DriverFault& f) {
    return f.call == call && f.screen == screen;
  });
}

// Zero means success. If GetBeep answers 5 and then 7 on screen 1, one fault with status 5 is
// kept; a failure on screen 0 adds a second one.
int32_t RecordingTouchDriver::Kept(const char* call, int32_t screen, int32_t status) {
  if (status != 0 && !Failed(call, screen)) {
    sim::DriverFault fault;
    fault.call = call;
    fault.status = status;
    fault.screen = screen;
    faults_.push_back(std::move(fault));
  }
  return status;
}

// The screen count has the rig's own field; it is not kept as a fault.
int32_t RecordingTouchDriver::GetScreenInfo(int32_t& count) { return driver_.GetScreenInfo(count); }

int32_t RecordingTouchDriver::GetTouchBoundary(halvo::Boundary& block, int32_t screen) {
  return Kept(op::kGetTouchBoundary, screen, driver_.GetTouchBoundary(block, screen));
}

int32_t RecordingTouchDriver::GetBeep(halvo::Beep& block, int32_t screen) {
  return Kept(op::kGetBeep, screen, driver_.GetBeep(block, screen));
}

int32_t RecordingTouchDriver::GetDragDelay(halvo::DragDelay& block, int32_t screen) {
  return Kept(op::kGetDragDelay, screen, driver_.GetDragDelay(block, screen));
}

int32_t RecordingTouchDriver::GetMouseMode(uint16_t& mode, int32_t screen) {
  return Kept(op::kGetMouseMode, screen, driver_.GetMouseMode(mode, screen));
}

int32_t RecordingTouchDriver::GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) {
  return Kept(op::kGetRightClickOnHold, screen, driver_.GetRightClickOnHold(block, screen));
}

int32_t RecordingTouchDriver::GetCalibrationData(halvo::Calibration& block, int32_t screen) {
  return Kept(op::kGetCalibrationData, screen, driver_.GetCalibrationData(block, screen));
}

int32_t RecordingTouchDriver::GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) {
  return Kept(op::kGetDiagnosticsData, screen, driver_.GetDiagnosticsData(buffer, screen));
}

int32_t RecordingTouchDriver::SendTouchsetCommand(halvo::TouchSetPacket& packet) {
  // The screen is copied first because the driver gets the packet by non-const reference and may
  // overwrite it, and the order in which the arguments of Kept are evaluated is not fixed.
  const int32_t screen = packet.Screen;
  return Kept(op::kSendTouchsetCommand, screen, driver_.SendTouchsetCommand(packet));
}

int32_t RecordingTouchDriver::GetTouchsetResponse(halvo::TouchSetPacket& packet) {
  const int32_t screen = packet.Screen;
  return Kept(op::kGetTouchsetResponse, screen, driver_.GetTouchsetResponse(packet));
}

// Refused sets bypass Kept, so they leave no fault that a replay would take for the driver's own.
int32_t RecordingTouchDriver::SetTouchBoundary(const halvo::Boundary&, int32_t) { return kRefused; }
int32_t RecordingTouchDriver::SetBeep(const halvo::Beep&, int32_t) { return kRefused; }
int32_t RecordingTouchDriver::SetDragDelay(const halvo::DragDelay&, int32_t) { return kRefused; }
int32_t RecordingTouchDriver::SetMouseMode(uint32_t, int32_t) { return kRefused; }
int32_t RecordingTouchDriver::SetRightClickOnHold(const halvo::RightClickOnHold&, int32_t) {
  return kRefused;
}
int32_t RecordingTouchDriver::SetCalibrationData(const halvo::Calibration&, int32_t) {
  return kRefused;
}

}  // namespace rigcapture
