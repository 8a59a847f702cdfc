/*
 * Builds a simulated computer from a rig and runs the loader on its platform, to an exit code or a
 * stall.
 */
#include "tools/touchrig/PelmarRun.h"

#include "loader/LoaderApp.h"
#include "sim/Stalled.h"

namespace touchrig {

PelmarRun::PelmarRun(const Rig& rig, const std::string& argument_text,
                     const std::filesystem::path& disk_root)
    : computer_(Setup(rig, argument_text, disk_root)) {
  const std::string module = rig.module.value_or(kDefaultModule);
  // Without a folder of its own the rig starts in the module's: "C:\A\Pelmar.exe" gives "C:\A".
  computer_.files().SetCurrentDirectory(
      rig.cwd.value_or(module.substr(0, module.find_last_of('\\'))));
}

sim::ComputerSetup PelmarRun::Setup(const Rig& rig, const std::string& argument_text,
                                    const std::filesystem::path& disk_root) {
  // A copy, so the rig itself stays unchanged.
  sim::ComputerSetup setup = rig.computer;
  setup.argument_text = argument_text;
  setup.disk_root = disk_root;
  return setup;
}

RunOutcome PelmarRun::Run() {
  RunOutcome outcome;
  try {
    outcome.exit_code = loader::LoaderApp(computer_.platform()).Run();
  } catch (const sim::Stalled& stalled) {
    outcome.stalled = stalled.what();
  }
  // Taken after a stall as well, so both endings carry the clock's time.
  outcome.virtual_ms = computer_.clock().Now();
  return outcome;
}

}  // namespace touchrig
