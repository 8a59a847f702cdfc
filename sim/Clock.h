#pragma once

// The simulated computer's time in milliseconds since it started. Only the simulation moves it;
// nothing in the sim waits in real time.

#include <cstdint>

namespace sim {

class Clock {
 public:
  int64_t Now() const { return now_; }
  // Negative steps are ignored: time never runs backwards.
  void Advance(int64_t milliseconds) {
    if (milliseconds > 0) now_ += milliseconds;
  }
  // Moves to `time` unless it lies in the past.
  void AdvanceTo(int64_t time) {
    if (time > now_) now_ = time;
  }

 private:
  int64_t now_ = 0;
};

}  // namespace sim
