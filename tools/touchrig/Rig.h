#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/ComputerSetup.h"

namespace touchrig {

// Everything a rig file describes, checked. The computer's host folder and the program's
// argument text are added when it runs.
struct Rig {
  sim::ComputerSetup computer;
  std::optional<std::string> module;  // the program's path; by default the program's own
  std::optional<std::string> cwd;     // by default the module's folder
  std::vector<std::string> search_path;
  // Keys by full path ("HKLM\..."), each value name -> data.
  std::map<std::string, std::map<std::string, std::string>> registry;
  // "<json path>: warning: <why>", one line each: the rig is used, but not all of it works.
  std::vector<std::string> warnings;
};

}  // namespace touchrig
