// Pelmar's Windows entry: the Win32 adapters of every port, then the application.

#include "loader/LoaderApp.h"
#include "platform/Platform.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Monitors.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32TouchDriver.h"
#include "platform/win32/Win32Ui.h"
#include "platform/win32/WindowsHeaders.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  // The progress bar's window class must exist before the main dialog is created.
  INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);

  platform::Win32TouchDriver driver;
  platform::Win32Desktop desktop;
  platform::Win32Ui ui;
  platform::Win32Files files;
  platform::Win32Shell shell;
  platform::Win32Registry registry;
  platform::Win32Processes processes;
  platform::Win32Monitors monitors;
  platform::Platform platform{driver, desktop, ui, files, shell, monitors, registry, processes};
  return loader::LoaderApp(platform).Run();
}
