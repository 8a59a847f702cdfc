#pragma once

// A display monitor of the simulated computer, in the order the platform enumerates them.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Ui.h"

namespace sim {

struct DisplaySetup {
  std::string device;            // "\\.\DISPLAY1"
  ui::Rect rect{0, 0, 0, 0};     // virtual-desktop pixels
  std::optional<ui::Rect> work;  // defaults to rect
  uint32_t flags = 0;            // 1: the primary display
  int32_t mode_width = 0;        // current resolution
  int32_t mode_height = 0;
  std::optional<uint32_t> dpi;  // effective DPI, 96 at 100 %; nothing: not known
};

}  // namespace sim
