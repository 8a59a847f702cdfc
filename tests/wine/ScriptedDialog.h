#pragma once

#include <cstdint>
#include <functional>

#include "platform/Dialog.h"
#include "platform/Ui.h"

namespace wine_tests {

// A dialog whose handlers are given by the test. Whatever the test does, the dialog ends: a
// safety timer ends it with kTimedOut, a result no test expects, so a lost ending fails
// instead of hanging.
class ScriptedDialog : public ui::Dialog {
 public:
  static constexpr intptr_t kTimedOut = -999;
  static constexpr int kSafetyTimer = 999;
  static constexpr uint32_t kSafetyMilliseconds = 5000;

  ScriptedDialog(ui::Ui& ui, int templateId) : Dialog(ui, templateId) {}

  std::function<bool(ScriptedDialog&)> onInit = [](ScriptedDialog&) { return true; };
  std::function<void(ScriptedDialog&, int)> onTimer = [](ScriptedDialog&, int) {};
  std::function<void(ScriptedDialog&, int)> onButton = [](ScriptedDialog&, int) {};
  std::function<bool(ScriptedDialog&, uint32_t)> onSystemCommand = [](ScriptedDialog&, uint32_t) {
    return false;
  };
  std::function<void(ScriptedDialog&, ui::Point)> onMouseDown = [](ScriptedDialog&, ui::Point) {};
  std::function<void(ScriptedDialog&, int)> onSelectionChange = [](ScriptedDialog&, int) {};

  void End(intptr_t result) { EndDialog(result); }
  ui::Ui& Ui() { return ui(); }

 protected:
  bool OnInitDialog() override {
    ui().SetTimer(Window(), kSafetyTimer, kSafetyMilliseconds);
    return onInit(*this);
  }
  void OnTimer(int id) override {
    if (id == kSafetyTimer) {
      EndDialog(kTimedOut);
    } else {
      onTimer(*this, id);
    }
  }
  void OnButton(int control) override { onButton(*this, control); }
  bool OnSystemCommand(uint32_t command) override { return onSystemCommand(*this, command); }
  void OnMouseDown(ui::Point client) override { onMouseDown(*this, client); }
  void OnSelectionChange(int control) override { onSelectionChange(*this, control); }
};

}  // namespace wine_tests
