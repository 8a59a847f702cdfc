/*
 * Turns the virtual handlers of ui::Dialog into function members that a test assigns before
 * DoModal, and records what arrived for checks afterwards. Where a call is both recorded and
 * forwarded, recording comes first, so the test's function already finds it in the list. A
 * function left unset is skipped.
 */
#pragma once

// A dialog whose handlers a test sets, to drive the simulated window system from inside.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Dialog.h"

namespace sim::test {

class TestDialog : public ui::Dialog {
 public:
  TestDialog(ui::Ui& ui, int templateId) : Dialog(ui, templateId) {}

  std::function<void(TestDialog&)> onInit;
  std::function<void(TestDialog&, int)> onTimer;
  std::function<void(TestDialog&, int)> onButton;
  std::function<bool(TestDialog&, uint32_t)> onSystemCommand;
  std::function<void(TestDialog&, ui::Point)> onMouseDown;

  int initCalls = 0;
  std::vector<int> buttons;
  std::vector<uint32_t> systemCommands;
  std::vector<ui::Point> presses;
  // Filled without a matching function, so a test can only read selection changes afterwards.
  std::vector<int> selections;  // controls whose selection the user changed

  using Dialog::EndDialog;
  using Dialog::ui;

 protected:
  bool OnInitDialog() override {
    ++initCalls;
    if (onInit) onInit(*this);
    return true;
  }
  void OnTimer(int id) override {
    if (onTimer) onTimer(*this, id);
  }
  void OnButton(int control) override {
    buttons.push_back(control);
    if (onButton) onButton(*this, control);
  }
  bool OnSystemCommand(uint32_t command) override {
    systemCommands.push_back(command);
    // False means not handled, which leaves the command to the default; with no function set, a
    // close command therefore still closes the dialog.
    return onSystemCommand ? onSystemCommand(*this, command) : false;
  }
  void OnSelectionChange(int control) override { selections.push_back(control); }
  void OnMouseDown(ui::Point client) override {
    presses.push_back(client);
    if (onMouseDown) onMouseDown(*this, client);
  }
};

}  // namespace sim::test
