#pragma once

// Control objects: a control of a running dialog, reached by its dialog and its id. Bound when
// the dialog starts; used only while it runs.

#include <cstdint>

#include "platform/Ui.h"

namespace ui {

class Control {
 public:
  void Bind(Ui& ui, WindowHandle dialog, int id) {
    ui_ = &ui;
    dialog_ = dialog;
    id_ = id;
  }
  void Show() const { ui_->ShowControl(dialog_, id_); }
  // The outer rectangle in desktop pixels.
  Rect WindowRect() const { return ui_->ControlRect(dialog_, id_); }
  // Keeps the size; `topLeft` is in the dialog's client coordinates.
  void Move(Point topLeft) const { ui_->MoveControl(dialog_, id_, topLeft); }

 protected:
  Ui* ui_ = nullptr;
  WindowHandle dialog_ = kNoWindow;
  int id_ = 0;
};

class Button : public Control {};

class ProgressBar : public Control {
 public:
  void SetPos(int32_t position) const { ui_->SetProgressPos(dialog_, id_, position); }
  void SetStep(int32_t step) const { ui_->SetProgressStep(dialog_, id_, step); }
  void StepIt() const { ui_->StepProgress(dialog_, id_); }
};

}  // namespace ui
