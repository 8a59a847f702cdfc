/*
 * Keeps the double-click settings as plain values, so a getter returns what was last set or,
 * before that, what the constructor got. Sleep only advances the clock it shares with the rest of
 * the simulation.
 */
#pragma once

#include <cstdint>

#include "platform/Desktop.h"
#include "sim/Clock.h"

namespace sim {

// The system-wide pointer settings of the simulated computer; sleeping moves the virtual clock.
class SimDesktop : public platform::Desktop {
 public:
  SimDesktop(Clock& clock, int32_t width, int32_t height, uint32_t time)
      : clock_(clock), width_(width), height_(height), time_(time) {}

  int32_t DoubleClickWidth() override { return width_; }
  int32_t DoubleClickHeight() override { return height_; }
  uint32_t DoubleClickTime() override { return time_; }
  void SetDoubleClickWidth(int32_t pixels) override { width_ = pixels; }
  void SetDoubleClickHeight(int32_t pixels) override { height_ = pixels; }
  void SetDoubleClickTime(uint32_t milliseconds) override { time_ = milliseconds; }
  void Sleep(uint32_t milliseconds) override { clock_.Advance(milliseconds); }

 private:
  // Held by reference, so the clock must outlive this object.
  Clock& clock_;
  int32_t width_;
  int32_t height_;
  uint32_t time_;
};

}  // namespace sim
