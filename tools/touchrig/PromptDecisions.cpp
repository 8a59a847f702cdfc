/*
 * Turns the prompt_end events of a run into a list of prompts, in event order, and answers
 * questions from that list. A press is decoded with the loader's own ScreenFromTouchX and held to
 * the loader's own limit, so the result follows a change of those rules. The defaults of Prompt
 * carry the other cases: no `touched` means no usable press, and screen -1 means that the press
 * named no screen. Decision and IdentifiedDisplay both rely on these defaults.
 */
#include "tools/touchrig/PromptDecisions.h"

#include "loader/ConfigurationLoad.h"
#include "loader/display/MonitorId.h"
#include "loader/touch/DisplayAlignment.h"
#include "tools/touchrig/PelmarNumbering.h"

namespace touchrig {

PromptDecisions::PromptDecisions(const std::vector<sim::DisplaySetup>& displays,
                                 int32_t screenCount, const std::deque<sim::Event>& events) {
  for (const sim::Event& event : events) {
    if (event.what != "prompt_end") continue;
    Prompt prompt;
    prompt.display = event.display.value_or(-1);
    // The display number is used as an index into `displays` below, so -1 (no display in the
    // event) and numbers past the end must be kept out.
    const bool known = prompt.display >= 0 && static_cast<size_t>(prompt.display) < displays.size();
    if (known && event.point && event.desktop_point &&
        event.result == loader::MonitorId::kPressed) {
      // Drawn where the press was; decoded from the client point Pelmar reads, which the
      // prompt's frame puts a few pixels from it.
      prompt.touched = DesktopPoint{event.desktop_point->x, event.desktop_point->y};
      loader::DisplayRecord record;
      record.MonitorInfo.MonitorRect = displays[static_cast<size_t>(prompt.display)].rect;
      const int32_t screen =
          loader::DisplayAlignment::ScreenFromTouchX(event.point->x, record, screenCount);
      // A screen at or above the limit is dropped while `touched` stays set, so Decision says
      // "touch named no screen" and not "no touch".
      if (screen < loader::ConfigurationLoad::kAssociationLimit) prompt.screen = screen;
    }
    // Prompts without a press are kept too, so Prompts() has one entry for each prompt_end event.
    prompts_.push_back(prompt);
  }
}

std::optional<int32_t> PromptDecisions::IdentifiedDisplay(int32_t screen) const {
  std::optional<int32_t> display;
  for (const Prompt& prompt : prompts_) {
    // Without the test for screen >= 0, asking for -1 would match the prompts that named no
    // screen. The loop does not stop at a match, so a later prompt wins: if displays 0 and then 2
    // both named screen 1, the answer is 2.
    if (prompt.screen == screen && screen >= 0) display = prompt.display;
  }
  return display;
}

std::string PromptDecisions::Decision(const Prompt& prompt) {
  // The touch is tested first, because a prompt without one also has screen -1 and would otherwise
  // be described as a touch that named no screen.
  if (!prompt.touched) return "no touch";
  if (prompt.screen < 0) return "touch named no screen";
  return PelmarNumbering::Screen(prompt.screen) + " tied to " +
         PelmarNumbering::Display(prompt.display);
}

}  // namespace touchrig
