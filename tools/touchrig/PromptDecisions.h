#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sim/DisplaySetup.h"
#include "sim/Event.h"

namespace touchrig {

// What each touch prompt of a run decided, worked out from the run's events as Pelmar decodes a
// touch: which screen the touch named, and so which display each screen was tied to.
class PromptDecisions {
 public:
  struct DesktopPoint {
    int64_t x;
    int64_t y;
  };
  struct Prompt {
    int32_t display = -1;                 // the display the prompt covered
    std::optional<DesktopPoint> touched;  // where the touch landed; none: no touch
    int32_t screen = -1;                  // the screen the touch named; -1: none
  };

  PromptDecisions(const std::vector<sim::DisplaySetup>& displays, int32_t screenCount,
                  const std::deque<sim::Event>& events);

  const std::vector<Prompt>& Prompts() const { return prompts_; }
  // The display the last prompt naming the screen tied it to; none when no prompt named it.
  std::optional<int32_t> IdentifiedDisplay(int32_t screen) const;
  // e.g. "touch screen 1 tied to display 2", "touch named no screen", "no touch".
  static std::string Decision(const Prompt& prompt);

 private:
  std::vector<Prompt> prompts_;
};

}  // namespace touchrig
