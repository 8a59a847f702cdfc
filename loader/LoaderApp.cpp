#include "loader/LoaderApp.h"

#include "loader/LoaderDialog.h"
#include "loader/StartupOptions.h"

namespace loader {

int LoaderApp::Run() {
  // Discovery happens here, before any option is looked at.
  LoaderDialog dialog(platform_, displays_);

  StartupOptions options = ReadStartupOptions(platform_.shell);
  dialog.SetConfigPath(std::move(options.ConfigPath));
  dialog.SetDebugMode(options.DebugMode);
  dialog.SetLoadObserver(observer_);

  // The result says nothing: every way the dialog ends, the program ends.
  dialog.DoModal();
  return 0;
}

}  // namespace loader
