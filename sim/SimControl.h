#pragma once

// A control of a simulated dialog window. Later controls (list box lines, combo box selection,
// edit text) get their state here beside the progress bar's.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Ui.h"
#include "sim/ProgressBarModel.h"

namespace sim {

struct SimControl {
  int id = 0;
  std::string class_name;
  std::string text;
  uint32_t style = 0;
  ui::Rect rect{0, 0, 0, 0};  // pixels, in the dialog's client coordinates
  bool visible = false;
  bool enabled = true;
  std::optional<ProgressBarModel> progress;  // for "msctls_progress32"
};

}  // namespace sim
