#pragma once

// The message timers of all windows. A periodic timer is delivered once per due time and then
// re-armed a period after that due time; when its handler has let the clock run past further
// due times, those are skipped, as Windows coalesces timer messages.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "platform/Ui.h"

namespace sim {

class TimerQueue {
 public:
  // Windows raises shorter periods to this minimum.
  static constexpr int64_t kMinimumPeriodMs = 10;

  struct Due {
    ui::WindowHandle window;
    int id;
    int64_t time;
  };

  // Starting a running timer restarts it.
  void Set(ui::WindowHandle window, int id, uint32_t milliseconds, int64_t now);
  void Kill(ui::WindowHandle window, int id);
  void KillAll(ui::WindowHandle window);
  bool IsRunning(ui::WindowHandle window, int id) const;

  // The earliest due timer; among equal times, the one started first.
  std::optional<Due> Next() const;
  // Re-arms the timer `due` names for its next period; call before delivering it.
  void Rearm(const Due& due, int64_t now);

 private:
  struct Timer {
    int64_t period = 0;
    int64_t due = 0;
    uint64_t order = 0;  // when it was started, to break ties
  };
  std::map<std::pair<ui::WindowHandle, int>, Timer> timers_;
  uint64_t started_ = 0;
};

}  // namespace sim
