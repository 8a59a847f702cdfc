#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace touchrig {

// Counts finished work on a stream. On a terminal the count is redrawn in place; anywhere else
// (a log file, a pipe) it is a plain line at each tenth of the work, so that a log of thousands
// of sites holds a dozen short lines. Not thread-safe: callers serialise Done().
class ProgressLine {
 public:
  ProgressLine(std::ostream& out, bool terminal, size_t total, std::string what);

  // Whether a stream writes to standard error and that is a terminal.
  static bool IsTerminal(const std::ostream& stream);

  void Done();

 private:
  std::ostream& out_;
  bool terminal_;
  size_t total_;
  std::string what_;
  size_t done_ = 0;
  size_t lastTenth_ = 0;
};

}  // namespace touchrig
