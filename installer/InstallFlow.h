#pragma once

#include <memory>
#include <string>

#include "installer/InstallerFolders.h"
#include "installer/KestrumPorts.h"
#include "platform/Registry.h"

namespace installer {

// Installation: Kestrum's registry values, the driver setup, the service test, the detector
// registered and started, and Pelmar's first run.
class InstallFlow {
 public:
  InstallFlow(KestrumPorts& ports, const InstallerFolders& folders)
      : ports_(ports), folders_(folders) {}

  // Closes and deletes the installer key itself when the driver's service is missing.
  void Run(std::unique_ptr<platform::RegistryKey>& installerKey, const std::string& argumentText);

 private:
  void StartDetector();

  KestrumPorts& ports_;
  const InstallerFolders& folders_;
};

}  // namespace installer
