/*
 * Writes a running count of finished sites, either redrawn on one terminal line or added to a log
 * line by line. The total must be above zero, because Done divides by it, and Done is meant to be
 * called once for each finished site.
 */
#include "tools/touchrig/ProgressLine.h"

#include <unistd.h>

#include <iostream>

namespace touchrig {

ProgressLine::ProgressLine(std::ostream& out, bool terminal, size_t total, std::string what)
    : out_(out), terminal_(terminal), total_(total), what_(std::move(what)) {}

bool ProgressLine::IsTerminal(const std::ostream& stream) {
  // A stream does not tell which descriptor it writes to, so sharing the buffer of std::cerr
  // stands for standard error. For std::cout, with its own buffer, the answer is false even on a
  // terminal.
  return stream.rdbuf() == std::cerr.rdbuf() && isatty(STDERR_FILENO) == 1;
}

void ProgressLine::Done() {
  ++done_;
  // Whole-number division: with 25 sites the tenth turns from 0 to 1 at the third (30 / 25), so a
  // log gets lines at 3, 5, 8 and so on. With fewer than ten sites each call reaches a new tenth
  // and prints.
  const size_t tenth = done_ * 10 / total_;
  if (terminal_) {
    // The carriage return goes back to the start of the line, and since the count only grows, the
    // new text covers the old. The newline waits for the last site, so the flush is what makes the
    // earlier counts appear.
    out_ << "\r" << what_ << ": " << done_ << "/" << total_ << " sites"
         << (done_ == total_ ? "\n" : "") << std::flush;
  } else if (tenth != lastTenth_ || done_ == total_) {
    out_ << what_ << ": " << done_ << "/" << total_ << " sites\n" << std::flush;
  }
  lastTenth_ = tenth;
}

}  // namespace touchrig
