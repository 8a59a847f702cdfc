// HalvoTouchInjector.exe of the simulated driver kit: a touch on one screen's panel, turned into a
// pointer press the way the real driver would, through the screen's current boundary.
//
//   HalvoTouchInjector.exe <screen> <u> <v> [state file]
//
// The state file defaults to the one the driver DLLs use (HALVO_DRIVER_STATE). Exit code 0 once
// pressed; otherwise a message on stderr and a non-zero code.

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "driver/StateFile.h"
#include "driver/StateLocation.h"
#include "sim/driver/TouchDriverModel.h"

namespace {

constexpr int kPressed = 0;
constexpr int kUsage = 1;
constexpr int kNoState = 2;
constexpr int kNoSuchScreen = 3;
constexpr int kNotPressed = 4;

std::optional<int32_t> ScreenIndex(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0) return std::nullopt;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<double> Number(const char* text) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno != 0) return std::nullopt;
  return value;
}

INPUT Button(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s <screen> <u> <v> [state file]\n", argv[0]);
    return kUsage;
  }
  const std::optional<int32_t> screen = ScreenIndex(argv[1]);
  const std::optional<double> u = Number(argv[2]);
  const std::optional<double> v = Number(argv[3]);
  if (!screen || !u || !v) {
    std::fprintf(stderr, "not a screen index and a panel point: %s %s %s\n", argv[1], argv[2],
                 argv[3]);
    return kUsage;
  }

  const driver::StateFile file(argc == 5 ? std::string(argv[4]) : driver::StateLocation::Resolve());
  std::optional<sim::DriverSetup> state = file.Load();
  if (!state) {
    std::fprintf(stderr, "cannot read the driver state file %s\n", file.path().c_str());
    return kNoState;
  }
  const sim::TouchDriverModel driver(std::move(*state));
  const std::optional<sim::TouchDriverModel::Point> point = driver.TouchAt(*screen, *u, *v);
  if (!point) {
    std::fprintf(stderr, "the driver has no screen %d (or the point is off the desktop)\n",
                 *screen);
    return kNoSuchScreen;
  }

  // The press must come where the pointer is, so the pointer moves there first.
  if (!SetCursorPos(point->x, point->y)) {
    std::fprintf(stderr, "cannot move the pointer to %d,%d\n", point->x, point->y);
    return kNotPressed;
  }
  INPUT presses[] = {Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)};
  if (SendInput(2, presses, sizeof(INPUT)) != 2) {
    std::fprintf(stderr, "the press at %d,%d was not sent (error %lu)\n", point->x, point->y,
                 GetLastError());
    return kNotPressed;
  }
  std::printf("screen %d pressed at %d,%d\n", *screen, point->x, point->y);
  return kPressed;
}
