#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace common {

// Starts one of the suite's neighbours by its full path in quotation marks, from folders the
// starter knows, never through the platform's search for a bare name: a program of that name
// planted in the current directory or along the search path would otherwise run with the
// starter's rights.
class ProgramStarter {
 public:
  explicit ProgramStarter(platform::Processes& processes) : processes_(processes) {}

  // Starts the program from the first of `folders` that holds it. The command line is its quoted
  // path, followed by a blank and `arguments` when there are any (even empty). Nothing when no
  // folder holds a program that starts.
  std::optional<platform::StartedProcess> Start(const std::vector<std::string>& folders,
                                                const std::string& fileName,
                                                const std::optional<std::string>& arguments,
                                                const std::optional<std::string>& currentDirectory,
                                                bool wait) const;

 private:
  platform::Processes& processes_;
};

}  // namespace common
