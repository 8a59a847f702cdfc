/*
 * Wraps a platform::TouchDriver and decides for each block read whether it reaches the wrapped
 * driver. The block gets pass through the private Get, which looks up the screen and block in the
 * set given at construction; the sets, the screen count, the diagnostics and the touchset calls
 * are handed on unconditionally. A test builds the wrapper around a computer's driver and gives
 * the code under test the Platform that On returns.
 */
#pragma once

// A touch driver whose gets of chosen blocks fail, for the tests of what a failed read must not
// cost: a get named here returns a failure and leaves the caller's block as it was; every other
// call goes to the driver underneath.

#include <set>
#include <utility>

#include "loader/touch/DriverBlockSet.h"
#include "platform/Platform.h"
#include "platform/TouchDriver.h"

namespace testing_support {

class FailingGets : public platform::TouchDriver {
 public:
  static constexpr int32_t kFailure = 0x2003;
  // Lies outside the screen indexes, which start at 0, so it can share the key type of the set
  // with them.
  static constexpr int32_t kEveryScreen = -1;

  // Each entry: a screen index (or kEveryScreen) and the block whose get fails there.
  using Failures = std::set<std::pair<int32_t, loader::DriverBlock>>;

  // Keeps a reference to the driver, which must therefore outlive this object; the failure set is
  // moved in and owned.
  FailingGets(platform::TouchDriver& driver, Failures failures)
      : driver_(driver), failures_(std::move(failures)) {}

  // `platform` with this driver in place of its own.
  platform::Platform On(const platform::Platform& platform) {
    // The members are given by position, so their order must follow the declaration of Platform.
    // The result refers to this object, which has to live as long as the result is used.
    return platform::Platform{
        *this,          platform.desktop,  platform.ui,       platform.files,
        platform.shell, platform.monitors, platform.registry, platform.processes};
  }

  int32_t GetScreenInfo(int32_t& count) override { return driver_.GetScreenInfo(count); }
  int32_t GetTouchBoundary(halvo::Boundary& block, int32_t screen) override {
    // The driver call is wrapped in a lambda so that Get can leave it out; calling the driver
    // first and replacing its result would already have changed the caller's block.
    return Get(loader::DriverBlock::kBoundary, screen,
               [&] { return driver_.GetTouchBoundary(block, screen); });
  }
  int32_t SetTouchBoundary(const halvo::Boundary& block, int32_t screen) override {
    return driver_.SetTouchBoundary(block, screen);
  }
  int32_t GetBeep(halvo::Beep& block, int32_t screen) override {
    return Get(loader::DriverBlock::kBeep, screen, [&] { return driver_.GetBeep(block, screen); });
  }
  int32_t SetBeep(const halvo::Beep& block, int32_t screen) override {
    return driver_.SetBeep(block, screen);
  }
  int32_t GetDragDelay(halvo::DragDelay& block, int32_t screen) override {
    return Get(loader::DriverBlock::kDragDelay, screen,
               [&] { return driver_.GetDragDelay(block, screen); });
  }
  int32_t SetDragDelay(const halvo::DragDelay& block, int32_t screen) override {
    return driver_.SetDragDelay(block, screen);
  }
  int32_t GetMouseMode(uint16_t& mode, int32_t screen) override {
    return Get(loader::DriverBlock::kMouseMode, screen,
               [&] { return driver_.GetMouseMode(mode, screen); });
  }
  int32_t SetMouseMode(uint32_t mode, int32_t screen) override {
    return driver_.SetMouseMode(mode, screen);
  }
  int32_t GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) override {
    return Get(loader::DriverBlock::kRightClickOnHold, screen,
               [&] { return driver_.GetRightClickOnHold(block, screen); });
  }
  int32_t SetRightClickOnHold(const halvo::RightClickOnHold& block, int32_t screen) override {
    return driver_.SetRightClickOnHold(block, screen);
  }
  int32_t GetCalibrationData(halvo::Calibration& block, int32_t screen) override {
    return Get(loader::DriverBlock::kCalibration, screen,
               [&] { return driver_.GetCalibrationData(block, screen); });
  }
  int32_t SetCalibrationData(const halvo::Calibration& block, int32_t screen) override {
    return driver_.SetCalibrationData(block, screen);
  }
  int32_t GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) override {
    return driver_.GetDiagnosticsData(buffer, screen);
  }
  int32_t SendTouchsetCommand(halvo::TouchSetPacket& packet) override {
    return driver_.SendTouchsetCommand(packet);
  }
  int32_t GetTouchsetResponse(halvo::TouchSetPacket& packet) override {
    return driver_.GetTouchsetResponse(packet);
  }

 private:
  // With the entry {1, kBeep}, GetBeep for screen 1 returns 0x2003 and GetBeep for screen 0 goes
  // to the driver. With {kEveryScreen, kBeep} both fail, while the other blocks can still be read.
  template <typename Call>
  int32_t Get(loader::DriverBlock block, int32_t screen, Call call) {
    const bool fails =
        failures_.contains({screen, block}) || failures_.contains({kEveryScreen, block});
    return fails ? kFailure : call();
  }

  platform::TouchDriver& driver_;
  Failures failures_;
};

}  // namespace testing_support
