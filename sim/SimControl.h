#pragma once

// A control of a simulated dialog window: its template, its state as the user sees it (an edit's
// text is `text`), and the lines of a list box or the items of a drop-down list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  std::vector<std::string> items;            // list box lines, drop-down list items
  int selection = -1;                        // the selected item; -1: none
};

}  // namespace sim
