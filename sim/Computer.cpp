/*
 * Builds the simulated machine from its setup and connects its parts. The initializer list passes
 * earlier members to later ones; the body then makes the remaining connections and fills the disk
 * and the registry.
 */
#include "sim/Computer.h"

#include "sim/PelmarResources.h"

namespace sim {

// Members are built in the order the class declares them, whatever the order here, so one that is
// passed to another must be declared before it.
Computer::Computer(const ComputerSetup& setup)
    : events_(clock_),
      files_(setup.disk_root),
      desktop_(clock_, setup.double_click_width, setup.double_click_height,
               setup.double_click_time),
      shell_(setup.program_files, setup.windows_folder, setup.argument_text),
      driverModel_(setup.driver),
      touchDriver_(driverModel_, clock_),
      user_(setup.user),
      ui_(clock_, events_, PelmarResources(), user_),
      monitors_(setup.displays),
      touchInput_(monitors_, driverModel_),
      registry_(setup.registry_denied),
      processes_(clock_, events_, files_, registry_, setup),
      platform_{touchDriver_, desktop_, ui_, files_, shell_, monitors_, registry_, processes_} {
  ui_.SetTimeLimit(setup.time_limit_ms);
  ui_.SetTouchInput(&touchInput_);
  for (const auto& [path, content] : setup.files) files_.WriteFile(path, content);
  shell_.AttachDisk(&files_);
  shell_.SetSearchPath(setup.search_path);
  processes_.Attach(platform_, shell_);
  for (const auto& [path, values] : setup.registry) {
    // Put separately from the values, so that a key listed without any is not skipped.
    registry_.PutKey(path);
    for (const auto& [name, value] : values) registry_.Put(path, name, value.data, value.type);
  }
  // Attached only now, so the registry has no log while the setup's own keys are written.
  registry_.SetLog(&events_);
  for (const auto& [path, program] : setup.programs) {
    // The setup's files are already on the disk, so content given there for a program's path is
    // kept.
    if (!files_.Exists(path)) files_.WriteFile(path, "simulated program\r\n");
  }
}

}  // namespace sim
