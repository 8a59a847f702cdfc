/*
 * Builds a simulated computer from a rig, runs one suite program on it and gathers how it ended.
 * The constructor hooks RunSuiteProgram into the computer's processes, so a program that is
 * started there comes back here with its kind and platform. kept_ is the observer passed along;
 * Run clears it first and Report reads it afterwards, so Report covers the latest Run only. The
 * computer itself is built once, in the constructor, and Run does not reset it.
 */
#include "tools/touchrig/ProgramRun.h"

#include "common/PathBuffer.h"
#include "installer/InstallerApp.h"
#include "launcher/Launcher.h"
#include "loader/LoaderApp.h"
#include "sim/Stalled.h"

namespace touchrig {

using Kind = sim::ProgramSetup::Kind;

// Members are initialised in the order the header declares them, and computer_ has to stay ahead
// of kept_, which is built from its events. The runner captures `this`, so a ProgramRun must stay
// at one address, neither copied nor moved, while its computer can still start programs.
ProgramRun::ProgramRun(const Rig& rig, Kind program, const std::string& argument_text,
                       const std::filesystem::path& disk_root)
    : computer_(Setup(rig, argument_text, disk_root)),
      program_(program),
      module_(rig.module.value_or(DefaultModule(program))),
      kept_(computer_.events()) {
  computer_.shell().SetModulePath(module_);
  computer_.processes().SetSuiteRunner([this](Kind kind, platform::Platform& platform) {
    return RunSuiteProgram(kind, platform, &kept_);
  });
  // Taken from module_ and not from DefaultModule, so a rig that moves the executable but gives no
  // cwd starts in the moved program's folder.
  computer_.files().SetCurrentDirectory(rig.cwd.value_or(common::FolderOf(module_)));
}

std::string ProgramRun::DefaultModule(Kind program) {
  switch (program) {
    case Kind::kKestrum:
      return "C:\\Setup\\Kestrum.exe";
    case Kind::kVideo:
      return "C:\\Program Files\\HalvoTouchWorks\\Video.exe";
    // A kind other than the two above counts as Pelmar. RunSuiteProgram has the same default, and
    // the two switches must agree, or the module path would name a different program from the one
    // that runs.
    default:
      return "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe";
  }
}

int ProgramRun::RunSuiteProgram(Kind program, platform::Platform& p,
                                loader::LoadObserver* observer) {
  switch (program) {
    case Kind::kKestrum:
      return installer::InstallerApp({p.shell, p.registry, p.processes, p.ui}).Run();
    case Kind::kVideo:
      return launcher::Launcher(p.shell, p.processes).Run();
    default:
      // Only this branch hands the observer on; the other two programs run without it.
      return loader::LoaderApp(p, observer).Run();
  }
}

// Static because it is called from the constructor's initialiser list, before the members exist.
// It changes a copy, so the same rig can be used for further runs with other arguments or another
// disk folder.
sim::ComputerSetup ProgramRun::Setup(const Rig& rig, const std::string& argument_text,
                                     const std::filesystem::path& disk_root) {
  sim::ComputerSetup setup = rig.computer;
  setup.argument_text = argument_text;
  setup.disk_root = disk_root;
  return setup;
}

RunOutcome ProgramRun::Run() {
  kept_.Clear();
  RunOutcome outcome;
  try {
    outcome.exit_code = computer_.processes().RunMain(module_, program_);
  } catch (const sim::Stalled& stalled) {
    // A stall counts as a result: exit_code keeps the default of RunOutcome, and the clock is
    // still read below, so the outcome tells when the run got stuck. Other exceptions pass on to
    // the caller.
    outcome.stalled = stalled.what();
  }
  outcome.virtual_ms = computer_.clock().Now();
  return outcome;
}

LoadReport ProgramRun::Report() const {
  LoadReport report;
  report.offsets_kept = kept_.ByScreen();
  return report;
}

}  // namespace touchrig
