#pragma once

#include <stdexcept>
#include <string>

namespace sim {

// A rig (or driver state) the simulated computer cannot use: where in the JSON, and why.
struct RigError : std::runtime_error {
  RigError(std::string json_path, std::string reason)
      : std::runtime_error(json_path + ": " + reason),
        path(std::move(json_path)),
        why(std::move(reason)) {}

  std::string path;
  std::string why;
};

}  // namespace sim
