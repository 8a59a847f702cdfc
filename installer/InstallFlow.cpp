/*
 * Carries out the installation around one decision: whether the driver's service key exists once
 * the driver setup has run. Without it, the installer key is deleted and nothing else is started.
 * With it, the detector is registered and started, and Pelmar follows unless its ran value is
 * present.
 */
#include "installer/InstallFlow.h"

#include "common/ProgramStarter.h"
#include "installer/NeighbourFolders.h"
#include "installer/ProcessControl.h"
#include "installer/RegistryNames.h"

namespace installer {

void InstallFlow::Run(std::unique_ptr<platform::RegistryKey>& installerKey,
                      const std::string& argumentText) {
  const std::vector<std::string> programs =
      NeighbourFolders(ports_.shell, folders_, folders_.ModuleFolder);
  const common::ProgramStarter starter(ports_.processes);

  installerKey->SetString(kConfigurationValue, folders_.ConfigurationPath());
  installerKey->SetString(kPelmarValue, folders_.PelmarPath());

  // The final true asks to wait, since the service test below means something only after the setup
  // has ended. A failed start just leaves an empty hold; the service key alone decides.
  ProcessControl driverSetup(ports_.processes, starter.Start(programs, kDriverSetup, argumentText,
                                                             folders_.ModuleFolder, true));

  if (!ports_.registry.OpenKey(kServiceKey, platform::Registry::Access::kRead)) {
    // Closes the caller's key before deletion and leaves its pointer null, so the caller must not
    // use it afterwards.
    installerKey.reset();
    ports_.registry.DeleteKey(kInstallerKey);
    return;
  }

  StartDetector();

  // Only the value's presence counts, not its content.
  if (!installerKey->HasValue(kPelmarRanValue)) {
    ProcessControl pelmar(ports_.processes, starter.Start(programs, kPelmar, std::nullopt,
                                                          folders_.DriverFolder, true));
  }
}

void InstallFlow::StartDetector() {
  std::unique_ptr<platform::RegistryKey> run =
      ports_.registry.OpenKey(kRunKey, platform::Registry::Access::kAll);
  if (!run) return;
  run->SetString(kDetectorValue, folders_.DetectorCommand());
  run.reset();
  // Does not wait: the temporary hold closes its handles at once and the detector runs on.
  ProcessControl::Start(ports_.processes, folders_.DetectorCommand(), folders_.DriverFolder, false);
}

}  // namespace installer
