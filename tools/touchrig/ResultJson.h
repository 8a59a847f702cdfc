#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "sim/Computer.h"
#include "sim/Event.h"
#include "tools/touchrig/LoadReport.h"
#include "tools/touchrig/RunOutcome.h"

namespace touchrig {

// The result file of a run: the keys outside checks rely on, in a stable order.
class ResultJson {
 public:
  // Streams the result to `out`, an event at a time: a worst-case run records some hundred
  // thousand events, and a document of them all in memory would cost more than the run.
  static void Write(std::ostream& out, sim::Computer& computer, const RunOutcome& outcome,
                    const LoadReport& report = {});
  // The same document, parsed back, for a caller that wants to look into it.
  static nlohmann::ordered_json Build(sim::Computer& computer, const RunOutcome& outcome,
                                      const LoadReport& report = {});
  // The kinds of event the result file carries; the transcript shows every kind.
  static bool InResult(const sim::Event& event);
  // The system-wide double-click settings as the result names them.
  static nlohmann::ordered_json DoubleClick(sim::Computer& computer);
  // Appends one event to `out` as a JSON object on one line.
  static void WriteEvent(std::string& out, const sim::Event& event);
};

}  // namespace touchrig
