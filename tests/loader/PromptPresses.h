#pragma once

// Presses on a desktop of three monitors, with the client point the touch prompt must report.
// The simulated prompt and the real one under Wine are both checked against this one table.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace testing_support {

// The primary at the origin, a larger monitor left of it and one right of it, in the order the
// platform enumerates them.
inline const ui::Rect kPrimaryMonitor{0, 0, 1024, 768};
inline const ui::Rect kLeftMonitor{-1280, 0, 0, 1024};
inline const ui::Rect kRightMonitor{1024, 0, 2048, 768};
inline const std::vector<ui::Rect> kThreeMonitors = {kPrimaryMonitor, kLeftMonitor, kRightMonitor};

// The prompt's dialog frame: its client area starts this far inside the display it covers.
inline constexpr int32_t kPromptFrame = 3;

struct PromptPress {
  enum class Button { kLeft, kMiddle, kRight };
  std::string name;
  int32_t covered;  // the display the prompt covers
  ui::Point desktop;
  Button button;
  ui::Point client;
};

inline std::vector<PromptPress> PromptPresses() {
  using Button = PromptPress::Button;
  const auto client = [](int32_t covered, ui::Point desktop) {
    const ui::Rect& display = kThreeMonitors[static_cast<size_t>(covered)];
    return ui::Point{desktop.x - display.left - kPromptFrame,
                     desktop.y - display.top - kPromptFrame};
  };
  return {
      {"left button on the covered display",
       1,
       {-1000, 300},
       Button::kLeft,
       client(1, {-1000, 300})},
      {"right button on the covered display", 0, {700, 20}, Button::kRight, client(0, {700, 20})},
      {"middle button on another display", 1, {500, 600}, Button::kMiddle, client(1, {500, 600})},
      {"left of the covered display", 0, {-640, 900}, Button::kLeft, client(0, {-640, 900})},
      {"right of the covered display", 1, {1500, 10}, Button::kLeft, client(1, {1500, 10})},
  };
}

}  // namespace testing_support
