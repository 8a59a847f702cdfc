#include "installer/InstallerApp.h"

#include <memory>
#include <optional>
#include <string>

#include "common/PathBuffer.h"
#include "common/SystemFolders.h"
#include "common/TextCase.h"
#include "installer/InstallFlow.h"
#include "installer/InstallerFolders.h"
#include "installer/ProcessControl.h"
#include "installer/RegistryNames.h"
#include "installer/UninstallFlow.h"

namespace installer {
int InstallerApp::Run() {
  const common::SystemFolders systemFolders(ports_.shell);
  const std::string argumentText = ports_.shell.ArgumentText();
  // Text the driver setup's command line buffer could not hold is refused, not cut: a cut
  // argument would hand the setup something else to do.
  const bool argumentsFit =
      common::FitBuffer(std::string(kDriverSetup) + " " + argumentText, common::kPathBufferSize)
          .has_value();
  const std::optional<InstallerFolders> folders =
      InstallerFolders::Find(ports_.shell, systemFolders);
  if (!argumentsFit || !folders) return kRefused;

  StopDetector();

  std::unique_ptr<platform::RegistryKey> installerKey = ports_.registry.CreateKey(kInstallerKey);
  if (!installerKey) return kNoInstallerKey;

  const std::string upper = common::UpperAscii(argumentText);
  if (upper.find("/U") != std::string::npos) {
    UninstallFlow(ports_, *folders).Run(installerKey, upper);
  } else {
    InstallFlow(ports_, *folders).Run(installerKey, upper);
  }
  return kDone;
}

void InstallerApp::StopDetector() {
  ProcessControl detector = ProcessControl::FindByName(ports_.processes, ports_.ui, kDetector);
  // Bounded, and with a short wait instead of a busy loop: after the last attempt Kestrum goes
  // on as if the detector had ended, as it does when the process list cannot be read.
  for (int attempt = 0; attempt < kTerminateAttempts && detector.IsRunning(); ++attempt) {
    detector.Terminate();
    detector.WaitForEnd(kTerminateWaitMs);
  }
}

}  // namespace installer
