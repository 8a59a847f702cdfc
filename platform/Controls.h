#pragma once

// Control objects: a control of a running dialog, reached by its dialog and its id. Bound when
// the dialog starts; used only while it runs.

#include <cstddef>
#include <cstdint>
#include <string>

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
  void Enable(bool enabled) const { ui_->EnableControl(dialog_, id_, enabled); }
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

class Edit : public Control {
 public:
  void SetText(const std::string& text) const { ui_->SetControlText(dialog_, id_, text); }
  std::string Text(size_t maxLength) const { return ui_->ControlText(dialog_, id_, maxLength); }
};

class ListBox : public Control {
 public:
  void AddString(const std::string& line) const { ui_->AddListLine(dialog_, id_, line); }
};

class ComboBox : public Control {
 public:
  void InsertString(int index, const std::string& text) const {
    ui_->InsertComboItem(dialog_, id_, index, text);
  }
  void SetCurSel(int index) const { ui_->SetComboSelection(dialog_, id_, index); }
  int GetCurSel() const { return ui_->ComboSelection(dialog_, id_); }
};

class ProgressBar : public Control {
 public:
  void SetPos(int32_t position) const { ui_->SetProgressPos(dialog_, id_, position); }
  void SetStep(int32_t step) const { ui_->SetProgressStep(dialog_, id_, step); }
  void StepIt() const { ui_->StepProgress(dialog_, id_); }
};

}  // namespace ui
