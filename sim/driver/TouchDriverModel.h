#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/TouchDriver.h"
#include "sim/driver/DriverSetup.h"

namespace sim {

// The touch driver and its screens: settings blocks per screen, the diagnostics word and the
// TouchSet responder. Gets fill the caller's block, sets take effect at once; a screen index the
// driver does not know, or a call the setup's faults make fail, gives a non-zero status and
// touches nothing. A driver that is not installed fails every call with kNotLoaded.
class TouchDriverModel : public platform::TouchDriver {
 public:
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kNoSuchScreen = 0x2001;
  static constexpr int32_t kBadArgument = 0x2002;

  // TouchSet bytes that the responder understands and answers with.
  static constexpr uint8_t kCommandPrefix = 'u';
  static constexpr uint8_t kCommandStatus = 'S';
  static constexpr uint8_t kCommandSize = 'C';
  static constexpr uint8_t kAck = 0x06;
  static constexpr uint8_t kNak = 0x15;

  using Packet = std::array<uint8_t, 8>;

  explicit TouchDriverModel(DriverSetup setup);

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

  // The desktop point a touch at panel point (u, v) in [0,1]² produces: the screen maps its
  // panel onto its current boundary. Nothing for an unknown screen.
  struct Point {
    int32_t x;
    int32_t y;
    friend bool operator==(const Point&, const Point&) = default;
  };
  std::optional<Point> TouchAt(int32_t screen, double u, double v) const;

  const std::vector<ScreenSetup>& Screens() const { return state_.screens; }
  // Everything a driver state file holds, as it stands now.
  const DriverSetup& State() const { return state_; }

 private:
  struct Responder {
    int size_queries = 0;
    std::deque<Packet> pending;
  };

  ScreenSetup* Find(int32_t screen);
  const ScreenSetup* Find(int32_t screen) const;
  // Counts the call against every fault that applies to it; the status of the first fault that
  // makes it fail.
  std::optional<int32_t> Injected(const char* operation, int32_t screen);
  // The screen a call may work on, or the status it fails with.
  ScreenSetup* Reach(const char* operation, int32_t screen, int32_t& status);

  // A get or set that the driver takes as it stands.
  template <typename Value>
  int32_t Read(const char* operation, Value ScreenSetup::*field, Value& out, int32_t screen) {
    int32_t status = kOk;
    const ScreenSetup* s = Reach(operation, screen, status);
    if (s != nullptr) out = s->*field;
    return status;
  }
  template <typename Value>
  int32_t Write(const char* operation, Value ScreenSetup::*field, const Value& in, int32_t screen) {
    int32_t status = kOk;
    ScreenSetup* s = Reach(operation, screen, status);
    if (s != nullptr) s->*field = in;
    return status;
  }

  DriverSetup state_;
  std::vector<Responder> responders_;
  std::vector<int64_t> fault_calls_;  // per fault: the calls it applied to so far
};

}  // namespace sim
