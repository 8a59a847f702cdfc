#pragma once

// One sequence of calls on a drop-down list, run on the simulated window system and on the real
// one under Wine, with what both must show afterwards.

#include <string>
#include <vector>

#include "platform/Ui.h"

namespace testing_support {

// The selection after each of three steps: a program's selection, an insertion before the
// selected item, selecting nothing.
inline std::vector<int> FillDropDown(ui::Ui& ui, ui::WindowHandle dialog, int control) {
  ui.InsertComboItem(dialog, control, 0, "zeta");
  ui.InsertComboItem(dialog, control, 1, "alpha");
  ui.InsertComboItem(dialog, control, 5, "refused: past the end");
  ui.InsertComboItem(dialog, control, -1, "appended");
  std::vector<int> selections;
  ui.SetComboSelection(dialog, control, 1);
  selections.push_back(ui.ComboSelection(dialog, control));
  ui.InsertComboItem(dialog, control, 0, "first");  // moves the selected item down
  selections.push_back(ui.ComboSelection(dialog, control));
  ui.SetComboSelection(dialog, control, -1);
  selections.push_back(ui.ComboSelection(dialog, control));
  return selections;
}

// In the sorted drop-down, the items stay where they were inserted.
inline const std::vector<std::string> kDropDownItems = {"first", "zeta", "alpha", "appended"};
inline const std::vector<int> kDropDownSelections = {1, 2, -1};

}  // namespace testing_support
