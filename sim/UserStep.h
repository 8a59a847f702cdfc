#pragma once

// One entry of the scripted user's list: what it waits for and what it then does.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Ui.h"

namespace sim {

struct UserStep {
  enum class On { kPrompt, kDialog, kMessageBox };
  enum class Action {
    kWait,           // nothing
    kTouch,          // a touch on a screen's panel
    kClickAt,        // a plain mouse press at a desktop point
    kKey,            // enter or escape
    kClick,          // a click on a control
    kSelect,         // a list or combo box selection
    kType,           // text into an edit control
    kPress,          // a message box's OK button
    kSystemCommand,  // a system menu command
  };
  enum class Key { kEnter, kEscape };

  // What the step waits for.
  On on = On::kDialog;
  std::optional<int32_t> display;  // prompts only
  std::optional<int> template_id;  // dialogs only
  int64_t after_ms = 500;

  // What it then does; only the fields of `action` are read.
  Action action = Action::kWait;
  bool touch_mounted = false;  // kTouch: the screen mounted on the prompted display
  int32_t touch_screen = 0;    // kTouch, when not mounted
  double touch_u = 0.5;        // kTouch: panel point in [0,1]
  double touch_v = 0.5;
  ui::Point at{0, 0};           // kClickAt: desktop point
  Key key = Key::kEnter;        // kKey
  int control = 0;              // kClick, kSelect, kType
  int32_t index = 0;            // kSelect
  std::string text;             // kType
  uint32_t system_command = 0;  // kSystemCommand
};

}  // namespace sim
