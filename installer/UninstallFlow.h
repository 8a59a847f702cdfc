#pragma once

#include <memory>
#include <string>

#include "installer/InstallerFolders.h"
#include "installer/KestrumPorts.h"
#include "platform/Registry.h"

namespace installer {

// Removal: the driver setup, then Kestrum's entries removed when the driver is gone, or the
// detector started again when the driver stayed.
class UninstallFlow {
 public:
  UninstallFlow(KestrumPorts& ports, const InstallerFolders& folders)
      : ports_(ports), folders_(folders) {}

  // Closes and deletes the installer key itself when the driver's service is gone.
  void Run(std::unique_ptr<platform::RegistryKey>& installerKey, const std::string& argumentText);

 private:
  KestrumPorts& ports_;
  const InstallerFolders& folders_;
};

}  // namespace installer
