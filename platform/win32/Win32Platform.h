#pragma once

#include "platform/Platform.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Monitors.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32TouchDriver.h"
#include "platform/win32/Win32Ui.h"

namespace platform {

// The Win32 adapter of every port, owned together, for an entry that uses the touch driver.
class Win32Platform {
 public:
  Win32Platform() = default;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  Platform& ports() { return ports_; }
  Shell& shell() { return shell_; }

 private:
  Win32TouchDriver driver_;
  Win32Desktop desktop_;
  Win32Ui ui_;
  Win32Files files_;
  Win32Shell shell_;
  Win32Registry registry_;
  Win32Processes processes_;
  Win32Monitors monitors_;
  Platform ports_{driver_, desktop_, ui_, files_, shell_, monitors_, registry_, processes_};
};

}  // namespace platform
