#pragma once

#include <string>
#include <vector>

#include "platform/TouchDriver.h"
#include "sim/Clock.h"
#include "sim/driver/DriverCall.h"
#include "sim/driver/TouchDriverModel.h"

namespace sim {

// The touch driver port of the simulated computer: every call goes to the model and is logged
// with the virtual time, so a run can show what reached the driver.
class SimTouchDriver : public platform::TouchDriver {
 public:
  SimTouchDriver(TouchDriverModel& model, const Clock& clock) : model_(model), clock_(clock) {}

  int32_t GetScreenInfo(int32_t& count) override;
  int32_t GetTouchBoundary(halvo::Boundary& block, int32_t screen) override;
  int32_t SetTouchBoundary(const halvo::Boundary& block, int32_t screen) override;
  int32_t GetBeep(halvo::Beep& block, int32_t screen) override;
  int32_t SetBeep(const halvo::Beep& block, int32_t screen) override;
  int32_t GetDragDelay(halvo::DragDelay& block, int32_t screen) override;
  int32_t SetDragDelay(const halvo::DragDelay& block, int32_t screen) override;
  int32_t GetMouseMode(uint16_t& mode, int32_t screen) override;
  int32_t SetMouseMode(uint32_t mode, int32_t screen) override;
  int32_t GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) override;
  int32_t SetRightClickOnHold(const halvo::RightClickOnHold& block, int32_t screen) override;
  int32_t GetCalibrationData(halvo::Calibration& block, int32_t screen) override;
  int32_t SetCalibrationData(const halvo::Calibration& block, int32_t screen) override;
  int32_t GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) override;
  int32_t SendTouchsetCommand(halvo::TouchSetPacket& packet) override;
  int32_t GetTouchsetResponse(halvo::TouchSetPacket& packet) override;

  const std::vector<DriverCall>& Calls() const { return calls_; }

 private:
  // Logs the call with the status the driver gave, and passes that on.
  int32_t Log(const char* operation, int32_t screen, int32_t status);

  TouchDriverModel& model_;
  const Clock& clock_;
  std::vector<DriverCall> calls_;
};

}  // namespace sim
