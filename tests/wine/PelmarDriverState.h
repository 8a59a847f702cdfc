#pragma once

// The simulated driver's state as the real Pelmar.exe started by a test sees it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "driver/StateFile.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"

namespace wine_tests {

// A screen whose size the TouchSet query identifies, with calibration values to show.
inline sim::ScreenSetup IdentifiedScreen(int32_t diagnostics, uint8_t width, uint8_t height,
                                         int32_t offsetX) {
  sim::ScreenSetup screen;
  screen.diagnostics = diagnostics;
  screen.size_answer = std::array<uint8_t, 2>{width, height};
  screen.calibration.HalvoDx = 4000;
  screen.calibration.HalvoDy = 3000;
  screen.calibration.OffsetX = offsetX;
  screen.calibration.OffsetY = -50;
  screen.boundary = halvo::Boundary{1021, 2, 765, 3, {0, 0}, 2};
  return screen;
}

// Writes the driver's state into a file of that name in the temporary folder and names it in
// this process's environment, which the Pelmar the test starts inherits. Nothing on failure.
inline std::optional<driver::StateFile> ShareDriverState(const std::string& fileName,
                                                         const sim::DriverSetup& setup) {
  driver::StateFile state(TempFolder() + fileName);
  if (!state.Save(setup) ||
      !SetEnvironmentVariableA(driver::StateFile::kEnvironmentVariable, state.path().c_str())) {
    return std::nullopt;
  }
  return state;
}

}  // namespace wine_tests
