/*
 * Merges two sources into one printed account: events, which are pushed in through OnEvent, and
 * driver calls, which are pulled from the driver's own list. Both OnEvent and End print the
 * pending calls before their own line, which keeps the order. End comes last and flushes the
 * stream.
 */
#include "tools/touchrig/Transcript.h"

#include <iomanip>
#include <sstream>

#include "loader/resources/resource.h"

namespace touchrig {

// Turns milliseconds into seconds, right-aligned to nine characters so that lines match up: 12345
// gives "   12.345 s  ".
std::string Transcript::Time(int64_t t) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(3) << std::setw(9) << static_cast<double>(t) / 1000.0
       << " s  ";
  return text.str();
}

void Transcript::ShowDriverCalls() {
  const std::vector<sim::DriverCall>& calls = driver_.Calls();
  // calls_shown_ keeps its value between calls, so each driver call is printed once.
  for (; calls_shown_ < calls.size(); ++calls_shown_) {
    const sim::DriverCall& call = calls[calls_shown_];
    out_ << Time(call.t) << "driver " << call.operation;
    if (call.screen >= 0) out_ << " screen " << call.screen;
    if (call.status != 0) out_ << " -> " << call.status;
    out_ << "\n";
  }
}

void Transcript::OnEvent(const sim::Event& event) {
  // A touch prompt counts down in a hundred steps; its end says how it went. The result file
  // keeps every step.
  if (event.what == "progress" && event.template_id == IDD_MONITOR_ID) return;
  ShowDriverCalls();
  out_ << event.TranscriptLine() << "\n";
}

void Transcript::End(const RunOutcome& outcome) {
  // Calls made after the last event have no later event to bring them out.
  ShowDriverCalls();
  out_ << Time(outcome.virtual_ms);
  if (outcome.stalled) {
    out_ << "stalled: " << *outcome.stalled;
  } else {
    out_ << "ended with exit code " << outcome.exit_code.value_or(0);
  }
  out_ << "; virtual duration " << std::fixed << std::setprecision(3)
       << static_cast<double>(outcome.virtual_ms) / 1000.0 << " s\n";
  out_.flush();
}

}  // namespace touchrig
