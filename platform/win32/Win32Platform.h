#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/SystemFolders.h"
#include "platform/Platform.h"
#include "platform/win32/Win32LoadedTouchDriver.h"
#include "platform/win32/Win32Ports.h"

namespace platform {

// The Win32 adapter of every port, owned together, for an entry that changes the driver's
// settings: the driver is loaded from its folder under Program Files only, where only
// administrators write, never from the program's own folder, which may be a setup medium anybody
// can write to. Without that folder, or the libraries in it, the driver is not loaded and every
// call fails.
class Win32Platform {
 public:
  Win32Platform() {
    std::vector<std::string> folders;
    if (std::optional<std::string> folder = common::SystemFolders(shell()).DriverFolder()) {
      folders.push_back(std::move(*folder));
    }
    driver_.Load(folders);
  }
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  Platform& ports() { return ports_.ports(); }
  Shell& shell() { return ports_.shell(); }

 private:
  Win32LoadedTouchDriver driver_{Win32LoadedTouchDriver::Binding::kEvery};
  Win32Ports ports_{driver_};
};

}  // namespace platform
