#include "tools/touchrig/PromptDecisions.h"

#include "loader/ConfigurationLoad.h"
#include "loader/display/MonitorId.h"
#include "loader/touch/DisplayAlignment.h"

namespace touchrig {

PromptDecisions::PromptDecisions(const std::vector<sim::DisplaySetup>& displays,
                                 int32_t screenCount, const std::deque<sim::Event>& events) {
  for (const sim::Event& event : events) {
    if (event.what != "prompt_end") continue;
    Prompt prompt;
    prompt.display = event.display.value_or(-1);
    const bool known = prompt.display >= 0 && static_cast<size_t>(prompt.display) < displays.size();
    if (known && event.point && event.result == loader::MonitorId::kPressed) {
      // The point as Pelmar reads it: the prompt's client point taken from its display's corner
      // (the prompt's frame puts it a few pixels from where the press was on the desktop).
      const ui::Rect& rect = displays[static_cast<size_t>(prompt.display)].rect;
      prompt.touched =
          DesktopPoint{int64_t{rect.left} + event.point->x, int64_t{rect.top} + event.point->y};
      loader::DisplayRecord record;
      record.MonitorInfo.MonitorRect = rect;
      const int32_t screen =
          loader::DisplayAlignment::ScreenFromTouchX(event.point->x, record, screenCount);
      if (screen < loader::ConfigurationLoad::kAssociationLimit) prompt.screen = screen;
    }
    prompts_.push_back(prompt);
  }
}

std::optional<int32_t> PromptDecisions::IdentifiedDisplay(int32_t screen) const {
  std::optional<int32_t> display;
  for (const Prompt& prompt : prompts_) {
    if (prompt.screen == screen && screen >= 0) display = prompt.display;
  }
  return display;
}

std::string PromptDecisions::Decision(const Prompt& prompt) {
  if (!prompt.touched) return "no touch";
  if (prompt.screen < 0) return "no screen";
  return "display " + std::to_string(prompt.display) + " \u2190 screen " +
         std::to_string(prompt.screen);
}

}  // namespace touchrig
