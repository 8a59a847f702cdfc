#pragma once

#include <filesystem>
#include <string>

#include "loader/LoadObserver.h"
#include "sim/Computer.h"
#include "sim/ProgramSetup.h"
#include "tools/touchrig/KeptOffsets.h"
#include "tools/touchrig/LoadReport.h"
#include "tools/touchrig/Rig.h"
#include "tools/touchrig/RunOutcome.h"

namespace touchrig {

// One program of the suite on the simulated computer a rig describes, its disk in memory (and
// copied to a host folder, when one is given). The programs it starts run on the same computer.
class ProgramRun {
 public:
  ProgramRun(const Rig& rig, sim::ProgramSetup::Kind program, const std::string& argument_text,
             const std::filesystem::path& disk_root = {});

  // Where the program's executable lies unless the rig says otherwise.
  static std::string DefaultModule(sim::ProgramSetup::Kind program);
  // Runs any suite program on the ports it is given; the computer's processes use it. `observer`
  // (may be null) learns of Pelmar's loads.
  static int RunSuiteProgram(sim::ProgramSetup::Kind program, platform::Platform& platform,
                             loader::LoadObserver* observer);

  sim::Computer& computer() { return computer_; }
  // Runs the program, and what it started, to their end, or until one could only wait forever.
  RunOutcome Run();
  // What the last Run's loads kept from the driver.
  LoadReport Report() const;

 private:
  static sim::ComputerSetup Setup(const Rig& rig, const std::string& argument_text,
                                  const std::filesystem::path& disk_root);

  sim::Computer computer_;
  sim::ProgramSetup::Kind program_;
  std::string module_;
  KeptOffsets kept_;
};

}  // namespace touchrig
