#pragma once

// A top-level window of the simulated window system: a modal dialog or a message box.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Ui.h"
#include "sim/SimControl.h"

namespace sim {

struct SystemMenuItem {
  bool separator = false;
  uint32_t command = 0;
  std::string text;
  friend bool operator==(const SystemMenuItem&, const SystemMenuItem&) = default;
};

struct SimWindow {
  enum class Kind { kDialog, kMessageBox };

  ui::WindowHandle handle = ui::kNoWindow;
  Kind kind = Kind::kDialog;
  int template_id = 0;  // dialogs only
  std::string caption;
  std::string text;  // message boxes only
  uint32_t style = 0;
  uint32_t exstyle = 0;
  ui::Rect rect{0, 0, 0, 0};   // the outer rectangle, desktop pixels
  int32_t frame = 0;           // border width on every side
  int32_t caption_height = 0;  // below the top border
  ui::WindowHandle owner = ui::kNoWindow;
  bool enabled = true;
  ui::Dialog* dialog = nullptr;  // dialogs only
  std::vector<SimControl> controls;
  std::vector<SystemMenuItem> system_menu;  // items appended by the program
  bool shown = false;                       // initialisation has finished and the user can see it
  bool ended = false;
  intptr_t result = 0;
  std::optional<ui::Point> last_press;          // client coordinates
  std::optional<ui::Point> last_press_desktop;  // the same press on the desktop
  std::optional<int32_t> display;               // a prompt's display, once shown

  ui::Point ClientOrigin() const { return {rect.left + frame, rect.top + frame + caption_height}; }

  SimControl* FindControl(int id) {
    for (SimControl& control : controls) {
      if (control.id == id) return &control;
    }
    return nullptr;
  }
  const SimControl* FindControl(int id) const {
    return const_cast<SimWindow*>(this)->FindControl(id);
  }
};

}  // namespace sim
