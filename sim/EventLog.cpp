/*
 * Appends events stamped with the clock's time, passes them on to a listener if one is set, and
 * answers queries with new lists built by scanning the log.
 */
#include "sim/EventLog.h"

#include <utility>

namespace sim {

void EventLog::Record(Event&& event) {
  // Replaces any time the caller filled in.
  event.t = clock_.Now();
  events_.push_back(std::move(event));
  // `event` has been moved from, so the listener gets the stored one.
  if (listener_) listener_(events_.back());
}

std::vector<Event> EventLog::OfKind(const std::string& what) const {
  std::vector<Event> found;
  for (const Event& event : events_) {
    if (event.what == what) found.push_back(event);
  }
  return found;
}

std::vector<std::string> EventLog::Transcript() const {
  std::vector<std::string> lines;
  lines.reserve(events_.size());
  for (const Event& event : events_) lines.push_back(event.TranscriptLine());
  return lines;
}

}  // namespace sim
