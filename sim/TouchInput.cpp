/*
 * Turns a step's panel point into a desktop press. DisplayCovered yields an index into the monitor
 * list, which TouchFor matches against each screen's mounted_on before the driver model maps the
 * point.
 */
#include "sim/TouchInput.h"

namespace sim {

std::optional<int32_t> TouchInput::DisplayCovered(const ui::Rect& window) const {
  const std::vector<DisplaySetup>& displays = monitors_.Displays();
  for (size_t i = 0; i < displays.size(); ++i) {
    // Exact matches are tried on all displays first, so an earlier display that merely contains
    // the corner cannot win.
    if (displays[i].rect == window) return static_cast<int32_t>(i);
  }
  for (size_t i = 0; i < displays.size(); ++i) {
    const ui::Rect& r = displays[i].rect;
    // Right and bottom edges are exclusive, so a corner on a shared edge belongs to the display
    // that starts there.
    if (window.left >= r.left && window.left < r.right && window.top >= r.top &&
        window.top < r.bottom) {
      return static_cast<int32_t>(i);
    }
  }
  return std::nullopt;
}

std::optional<TouchInput::Touch> TouchInput::TouchFor(const UserStep& step,
                                                      std::optional<int32_t> display) const {
  int32_t screen = step.touch_screen;
  if (step.touch_mounted) {
    if (!display) return std::nullopt;
    const std::vector<ScreenSetup>& screens = driver_.Screens();
    size_t i = 0;
    while (i < screens.size() && screens[i].mounted_on != *display) ++i;
    if (i == screens.size()) return std::nullopt;
    screen = static_cast<int32_t>(i);
  }
  const std::optional<TouchDriverModel::Point> at =
      driver_.TouchAt(screen, step.touch_u, step.touch_v);
  if (!at) return std::nullopt;
  return Touch{screen, ui::Point{at->x, at->y}};
}

}  // namespace sim
