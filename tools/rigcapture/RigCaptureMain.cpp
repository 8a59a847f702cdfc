// RigCapture.exe [OUT.json]: writes the computer it runs on as a rig (default: rig.json in the
// current directory). A program of the graphical subsystem that opens no window; what it could
// not read goes to standard error, one line each. Exit code 0 when a rig was written, 1 when not.

#include <cstdio>
#include <fstream>
#include <string>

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
#include "tools/rigcapture/RigCapture.h"

namespace {

void Report(const std::string& line) { std::fprintf(stderr, "RigCapture: %s\n", line.c_str()); }

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  platform::Win32TouchDriver driver;
  platform::Win32Desktop desktop;
  platform::Win32Ui ui;
  platform::Win32Files files;
  platform::Win32Shell shell;
  platform::Win32Registry registry;
  platform::Win32Processes processes;
  platform::Win32Monitors monitors;
  platform::Platform platform{driver, desktop, ui, files, shell, monitors, registry, processes};

  const std::string output = rigcapture::RigCapture::OutputPath(shell.ArgumentText());
  rigcapture::RigCapture capture(platform);
  const nlohmann::ordered_json rig = capture.Capture();
  for (const std::string& problem : capture.Problems()) Report(problem);

  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << rigcapture::RigCapture::Text(rig);
  out.close();
  if (!out) {
    Report("cannot write " + output);
    return 1;
  }
  return 0;
}
