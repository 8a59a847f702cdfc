/*
 * Keeps periodic timers keyed by window and id, with the current time passed in by the caller.
 * Next only looks, so a timer it returns stays due until Rearm moves it on by whole periods.
 */
#include "sim/TimerQueue.h"

#include <algorithm>

namespace sim {

void TimerQueue::Set(ui::WindowHandle window, int id, uint32_t milliseconds, int64_t now) {
  const int64_t period = std::max<int64_t>(milliseconds, kMinimumPeriodMs);
  // A restart also takes a new order number, so the timer falls behind others due at the same
  // time.
  timers_[{window, id}] = Timer{period, now + period, started_++};
}

void TimerQueue::Kill(ui::WindowHandle window, int id) { timers_.erase({window, id}); }

void TimerQueue::KillAll(ui::WindowHandle window) {
  std::erase_if(timers_, [window](const auto& entry) { return entry.first.first == window; });
}

bool TimerQueue::IsRunning(ui::WindowHandle window, int id) const {
  return timers_.contains({window, id});
}

std::optional<TimerQueue::Due> TimerQueue::Next() const {
  const std::pair<const std::pair<ui::WindowHandle, int>, Timer>* best = nullptr;
  for (const auto& entry : timers_) {
    if (!best || entry.second.due < best->second.due ||
        (entry.second.due == best->second.due && entry.second.order < best->second.order)) {
      best = &entry;
    }
  }
  if (!best) return std::nullopt;
  return Due{best->first.first, best->first.second, best->second.due};
}

void TimerQueue::Rearm(const Due& due, int64_t now) {
  auto found = timers_.find({due.window, due.id});
  // A timer killed or set to another due time since Next is left alone.
  if (found == timers_.end() || found->second.due != due.time) return;
  Timer& timer = found->second;
  timer.due += timer.period;
  // The new due time is strictly after now: period 10, due 100, now 135 gives 110, then 140.
  if (timer.due <= now) timer.due += ((now - timer.due) / timer.period + 1) * timer.period;
}

}  // namespace sim
