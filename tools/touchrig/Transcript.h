#pragma once

#include <cstddef>
#include <ostream>

#include "sim/Event.h"
#include "sim/driver/SimTouchDriver.h"
#include "tools/touchrig/RunOutcome.h"

namespace touchrig {

// The readable account of a run, printed as it happens: what the user saw and did, and what
// reached the driver, in time order, each with its virtual time.
class Transcript {
 public:
  Transcript(std::ostream& out, const sim::SimTouchDriver& driver) : out_(out), driver_(driver) {}

  // The driver calls made since the last line came first, so they are printed before it.
  void OnEvent(const sim::Event& event);
  void End(const RunOutcome& outcome);

  static std::string Time(int64_t t);

 private:
  void ShowDriverCalls();

  std::ostream& out_;
  const sim::SimTouchDriver& driver_;
  size_t calls_shown_ = 0;
};

}  // namespace touchrig
