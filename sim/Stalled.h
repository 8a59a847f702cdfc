#pragma once

// Thrown when the simulated program would wait forever (nothing left that could ever happen) or
// when virtual time runs past the run's limit. touchrig reports it instead of hanging.

#include <stdexcept>
#include <string>

namespace sim {

class Stalled : public std::runtime_error {
 public:
  explicit Stalled(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sim
