#include "loader/LoaderApp.h"

#include "common/SystemFolders.h"
#include "loader/LoaderDialog.h"
#include "loader/StartupOptions.h"

namespace loader {

int LoaderApp::Run() {
  // Discovery happens here, before any option is looked at.
  LoaderDialog dialog(platform_);

  const std::string arguments = platform_.shell.ArgumentText();
  if (std::optional<std::string> path = ConfigPathOption(arguments)) {
    dialog.SetConfigPath(std::move(*path));
  } else {
    const common::SystemFolders folders(platform_.shell);
    dialog.SetConfigPath(
        folders.DriverFolderFile("TOUCHCFG.TXT", kConfigPathBufferSize).value_or(""));
  }
  dialog.SetDebugMode(DebugOption(arguments));

  dialog.DoModal();
  return 0;
}

}  // namespace loader
