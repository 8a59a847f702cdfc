/*
 * Works out the two folders once and refuses them unless every path later built from them also
 * fits a path buffer, so the flows can use the paths unchecked.
 */
#include "installer/InstallerFolders.h"

#include "common/PathBuffer.h"

namespace installer {

std::optional<InstallerFolders> InstallerFolders::Find(platform::Shell& shell,
                                                       const common::SystemFolders& folders) {
  std::optional<std::string> module =
      common::FitBuffer(common::FolderOf(shell.ModulePath()), common::kPathBufferSize);
  std::optional<std::string> driver = folders.DriverFolder();
  if (!module || !driver) return std::nullopt;
  const InstallerFolders found{*module, *driver};
  // A folder that fits alone may not fit with a name added: "TOUCHCFG.TXT" adds 12 characters
  // besides the separator.
  for (const std::string& path :
       {found.ConfigurationPath(), found.PelmarPath(), found.DetectorCommand()}) {
    if (!common::FitBuffer(path, common::kPathBufferSize)) return std::nullopt;
  }
  return found;
}

std::string InstallerFolders::ConfigurationPath() const {
  return common::JoinPath(DriverFolder, "TOUCHCFG.TXT");
}

std::string InstallerFolders::PelmarPath() const { return common::JoinPath(DriverFolder, kPelmar); }

// The quotes keep a folder with spaces, such as one under Program Files, from being split when the
// text is run as a command line.
std::string InstallerFolders::DetectorCommand() const {
  return common::QuotedPath(DriverFolder, kDetector);
}

}  // namespace installer
