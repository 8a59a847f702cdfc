#pragma once

#include "platform/Platform.h"
#include "platform/win32/Win32Ports.h"
#include "platform/win32/Win32TouchDriver.h"

namespace platform {

// The Win32 adapter of every port, owned together, for an entry that imports the touch driver.
class Win32Platform {
 public:
  Win32Platform() = default;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  Platform& ports() { return ports_.ports(); }
  Shell& shell() { return ports_.shell(); }

 private:
  Win32TouchDriver driver_;
  Win32Ports ports_{driver_};
};

}  // namespace platform
