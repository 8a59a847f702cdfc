#pragma once

#include <nlohmann/json.hpp>

#include "sim/Computer.h"
#include "sim/Event.h"
#include "tools/touchrig/RunOutcome.h"

namespace touchrig {

// The result file of a run: the keys outside checks rely on, in a stable order.
class ResultJson {
 public:
  static nlohmann::ordered_json Build(sim::Computer& computer, const RunOutcome& outcome);
  // The kinds of event the result file carries; the transcript shows every kind.
  static bool InResult(const sim::Event& event);
  static nlohmann::ordered_json EventObject(const sim::Event& event);
};

}  // namespace touchrig
