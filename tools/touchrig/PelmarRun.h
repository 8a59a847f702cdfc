#pragma once

#include <filesystem>
#include <string>

#include "sim/Computer.h"
#include "tools/touchrig/Rig.h"
#include "tools/touchrig/RunOutcome.h"

namespace touchrig {

// Pelmar on the simulated computer a rig describes, its disk on a host folder.
class PelmarRun {
 public:
  static constexpr const char* kDefaultModule = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe";

  PelmarRun(const Rig& rig, const std::string& argument_text,
            const std::filesystem::path& disk_root);

  sim::Computer& computer() { return computer_; }
  // Runs Pelmar to its end, or until it could only wait forever.
  RunOutcome Run();

 private:
  static sim::ComputerSetup Setup(const Rig& rig, const std::string& argument_text,
                                  const std::filesystem::path& disk_root);

  sim::Computer computer_;
};

}  // namespace touchrig
