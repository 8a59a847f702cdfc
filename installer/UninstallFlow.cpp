/*
 * Runs the driver setup for removal and then lets the service key tell whether the driver is
 * really gone. If it is, the installer key and the detector's autostart value are deleted; if not,
 * both stay and the detector is started again.
 */
#include "installer/UninstallFlow.h"

#include "common/ProgramStarter.h"
#include "installer/NeighbourFolders.h"
#include "installer/ProcessControl.h"
#include "installer/RegistryNames.h"

namespace installer {

void UninstallFlow::Run(std::unique_ptr<platform::RegistryKey>& installerKey,
                        const std::string& argumentText) {
  const std::vector<std::string> programs =
      NeighbourFolders(ports_.shell, folders_, folders_.DriverFolder);
  const common::ProgramStarter starter(ports_.processes);

  ProcessControl driverSetup(ports_.processes, starter.Start(programs, kDriverSetup, argumentText,
                                                             folders_.DriverFolder, true));

  if (!ports_.registry.OpenKey(kServiceKey, platform::Registry::Access::kRead)) {
    // The key is closed before it is deleted, and the caller's pointer is null from here on.
    installerKey.reset();
    ports_.registry.DeleteKey(kInstallerKey);
    if (auto run = ports_.registry.OpenKey(kRunKey, platform::Registry::Access::kAll)) {
      run->DeleteValue(kDetectorValue);
    }
    return;
  }

  // InstallerApp stopped the detector before this flow, so a driver that stayed needs it back;
  // false means Kestrum does not wait for it.
  ProcessControl detector(ports_.processes, starter.Start(programs, kDetector, std::nullopt,
                                                          folders_.DriverFolder, false));
}

}  // namespace installer
