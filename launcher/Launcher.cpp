#include "launcher/Launcher.h"

#include <optional>
#include <string>
#include <vector>

#include "common/PathBuffer.h"
#include "common/ProgramStarter.h"
#include "common/SystemFolders.h"

namespace launcher {

int Launcher::Run() {
  // No Windows folder stands in for a Program Files folder the shell cannot give: the driver's
  // folder follows SystemFolders' one rule, and without it Pelmar is looked for beside the
  // launcher only and keeps the launcher's current directory.
  const std::optional<std::string> driverFolder =
      common::SystemFolders(shell_).DriverFolder(kBufferSize);

  // Pelmar is looked for next to the launcher, then in the driver's folder once it is the
  // current directory; never along the search path.
  std::vector<std::string> folders{common::FolderOf(shell_.ModulePath())};
  if (driverFolder && shell_.SetCurrentDirectory(*driverFolder)) folders.push_back(*driverFolder);

  const std::optional<platform::StartedProcess> pelmar =
      common::ProgramStarter(processes_)
          .Start(folders, "Pelmar.exe", std::nullopt, std::nullopt, false);
  if (pelmar) {
    processes_.Close(pelmar->process);
    processes_.Close(pelmar->thread);
  }
  return 0;
}

}  // namespace launcher
