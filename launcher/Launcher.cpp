#include "launcher/Launcher.h"

#include <optional>
#include <string>
#include <vector>

#include "common/PathBuffer.h"
#include "common/ProgramStarter.h"
#include "common/SystemFolders.h"

namespace launcher {
namespace {

// The driver's folder under `base`, when the base was obtained and the folder fits a buffer.
std::optional<std::string> DriverFolderUnder(const std::optional<std::string>& base) {
  if (!base || base->empty()) return std::nullopt;
  return common::FitBuffer(common::DriverFolderIn(*base), Launcher::kBufferSize);
}

}  // namespace

int Launcher::Run() {
  // Without the Program Files folder the base is the Windows folder, which the buffer held
  // before: the launcher behaves the same whatever the failed query left behind.
  std::optional<std::string> driverFolder = DriverFolderUnder(shell_.ProgramFilesFolder());
  if (!driverFolder) driverFolder = DriverFolderUnder(shell_.WindowsFolder());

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
