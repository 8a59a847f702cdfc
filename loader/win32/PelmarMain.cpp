// Pelmar's Windows entry: the Win32 adapters of every port, then the application.

#include "loader/LoaderApp.h"
#include "platform/win32/Win32LibrarySearch.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WindowsHeaders.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  platform::LimitLibrarySearch();
  // The progress bar's window class must exist before the main dialog is created.
  INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);

  platform::Win32Platform platform;
  return loader::LoaderApp(platform.ports()).Run();
}
