#pragma once

// The events of one run in virtual-time order. Each event is stamped with the clock's time when
// it is recorded; the clock never runs backwards, so the log stays ordered.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sim/Clock.h"
#include "sim/Event.h"

namespace sim {

class EventLog {
 public:
  explicit EventLog(const Clock& clock) : clock_(clock) {}

  void Record(Event&& event);
  void Record(const Event& event) { Record(Event(event)); }
  // Called with each event as it is recorded (touchrig prints the transcript live).
  void SetListener(std::function<void(const Event&)> listener) { listener_ = std::move(listener); }

  const std::deque<Event>& All() const { return events_; }
  std::vector<Event> OfKind(const std::string& what) const;
  std::vector<std::string> Transcript() const;

 private:
  const Clock& clock_;
  // A worst-case run records some hundred thousand events: a deque never moves them to grow.
  std::deque<Event> events_;
  std::function<void(const Event&)> listener_;
};

}  // namespace sim
