/*
 * Builds one object for each Win32 adapter, joins them with the touch driver the caller passes in,
 * and hands the set out as one Platform. The driver is taken by reference and not owned, so it has
 * to be alive before this object is built and while the ports are in use.
 */
#pragma once

#include "platform/Platform.h"
#include "platform/TouchDriver.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Monitors.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Ui.h"

namespace platform {

// The Win32 adapter of every port but the touch driver's, owned together, with the driver the
// entry loaded.
class Win32Ports {
 public:
  explicit Win32Ports(TouchDriver& driver,
                      Win32Processes::OpenRights rights = Win32Processes::OpenRights::kTerminate)
      : processes_(rights), ports_{driver, desktop_,  ui_,       files_,
                                   shell_, monitors_, registry_, processes_} {}
  Win32Ports(const Win32Ports&) = delete;
  Win32Ports& operator=(const Win32Ports&) = delete;

  Platform& ports() { return ports_; }
  Shell& shell() { return shell_; }

 private:
  Win32Desktop desktop_;
  Win32Ui ui_;
  Win32Files files_;
  Win32Shell shell_;
  Win32Registry registry_;
  Win32Processes processes_;
  Win32Monitors monitors_;
  // Declared last, so that the adapters it is built from are constructed before it and destroyed
  // after it.
  Platform ports_;
};

}  // namespace platform
