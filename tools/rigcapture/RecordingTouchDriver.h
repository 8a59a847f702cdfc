#pragma once

#include <cstdint>
#include <vector>

#include "platform/TouchDriver.h"
#include "sim/driver/DriverFault.h"

namespace rigcapture {

// A driver that passes every query on and keeps each one that failed, as the fault a rig
// replays: the call, its status and the screen. A failure is taken as lasting (every later call
// of it on that screen fails too), and is kept once. Sets are never passed on.
class RecordingTouchDriver : public platform::TouchDriver {
 public:
  // What a set returns: a capture never changes the driver.
  static constexpr int32_t kRefused = -1;

  explicit RecordingTouchDriver(platform::TouchDriver& driver) : driver_(driver) {}

  const std::vector<sim::DriverFault>& faults() const { return faults_; }
  // Whether `call` failed on `screen`.
  bool Failed(const char* call, int32_t screen) const;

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

 private:
  int32_t Kept(const char* call, int32_t screen, int32_t status);

  platform::TouchDriver& driver_;
  std::vector<sim::DriverFault> faults_;
};

}  // namespace rigcapture
