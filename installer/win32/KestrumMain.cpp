// Kestrum's Windows entry: a program of the graphical subsystem that opens no window.

#include "installer/InstallerApp.h"
#include "platform/win32/Win32LibrarySearch.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Ui.h"
#include "platform/win32/WindowsHeaders.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  platform::LimitLibrarySearch();
  platform::Win32Shell shell;
  platform::Win32Registry registry;
  platform::Win32Processes processes;
  platform::Win32Ui ui;
  return installer::InstallerApp({shell, registry, processes, ui}).Run();
}
