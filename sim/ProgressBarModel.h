#pragma once

// The state of a progress bar control and its operations, exactly as the common control keeps
// them, so the simulated dialogs show the same positions as real ones.

#include <algorithm>
#include <cstdint>

namespace sim {

class ProgressBarModel {
 public:
  static constexpr int32_t kInitialMin = 0;
  static constexpr int32_t kInitialMax = 100;
  static constexpr int32_t kInitialStep = 10;

  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  int32_t Pos() const { return pos_; }
  int32_t Step() const { return step_; }

  // Returns the previous position.
  int32_t SetPos(int32_t position) {
    const int32_t old = pos_;
    pos_ = std::clamp(position, min_, max_);
    return old;
  }

  // Returns the previous step.
  int32_t SetStep(int32_t step) {
    const int32_t old = step_;
    step_ = step;
    return old;
  }

  // Past either end the control wraps around instead of stopping; returns the previous position.
  int32_t StepIt() {
    const int32_t old = pos_;
    const int64_t span = int64_t{max_} - min_;
    int64_t next = int64_t{pos_} + step_;
    if (span > 0) {
      if (next > max_) next = min_ + (next - min_) % span;
      if (next < min_) next = max_ + (next - max_) % span;
    } else {
      next = min_;
    }
    pos_ = static_cast<int32_t>(next);
    return old;
  }

 private:
  int32_t min_ = kInitialMin;
  int32_t max_ = kInitialMax;
  int32_t pos_ = kInitialMin;
  int32_t step_ = kInitialStep;
};

}  // namespace sim
