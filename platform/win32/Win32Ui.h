/*
 * Puts the Ui port on top of Win32 windows: a window is an opaque handle, and a control is named
 * by its dialog and its id there. RunModal holds the caller while the system's loop feeds events
 * to the Dialog object, whose handlers can use the other calls, and EndDialog lets it return. The
 * stack of running dialogs is the only state kept here.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Ui.h"

namespace platform {

// Dialogs from the executable's own dialog templates, run by the system's modal loop.
class Win32Ui : public ui::Ui {
 public:
  // The dialog object must stay alive until this returns, since both the window and the stack hold
  // a pointer to it.
  intptr_t RunModal(ui::Dialog& dialog) override;
  void EndDialog(ui::WindowHandle dialog, intptr_t result) override;

  void SetTimer(ui::WindowHandle window, int id, uint32_t milliseconds) override;
  // Takes the same window and id as SetTimer; an id means nothing without its window.
  void KillTimer(ui::WindowHandle window, int id) override;

  void ShowControl(ui::WindowHandle dialog, int control) override;
  void SetWindowText(ui::WindowHandle window, const std::string& text) override;
  ui::Rect ClientRect(ui::WindowHandle window) override;
  void MoveToTop(ui::WindowHandle window, ui::Point topLeft) override;
  void PlaceOnTop(ui::WindowHandle window, ui::Rect rect) override;
  ui::Rect ControlRect(ui::WindowHandle dialog, int control) override;
  void MoveControl(ui::WindowHandle dialog, int control, ui::Point topLeft) override;
  // Sends mouse input to this window even when the pointer is outside it. For a window not yet
  // visible the capture is asked for twice, now and once the modal loop runs.
  void SetCapture(ui::WindowHandle window) override;
  void SetFocus(ui::WindowHandle window) override;

  void SetProgressPos(ui::WindowHandle dialog, int control, int32_t position) override;
  // Sets how far StepProgress moves the bar and does not move it itself.
  void SetProgressStep(ui::WindowHandle dialog, int control, int32_t step) override;
  void StepProgress(ui::WindowHandle dialog, int control) override;

  void EnableControl(ui::WindowHandle dialog, int control, bool enabled) override;
  void SetControlText(ui::WindowHandle dialog, int control, const std::string& text) override;
  // maxLength does not count the terminator; a longer text is cut to it.
  std::string ControlText(ui::WindowHandle dialog, int control, size_t maxLength) override;
  void AddListLine(ui::WindowHandle dialog, int control, const std::string& line) override;
  void InsertComboItem(ui::WindowHandle dialog, int control, int index,
                       const std::string& text) override;
  void SetComboSelection(ui::WindowHandle dialog, int control, int index) override;
  // Counts from zero; -1 means that nothing is selected.
  int ComboSelection(ui::WindowHandle dialog, int control) override;

  // Tells whether the two appends below have a menu to add to.
  bool HasSystemMenu(ui::WindowHandle window) override;
  void AppendSystemMenuSeparator(ui::WindowHandle window) override;
  void AppendSystemMenuItem(ui::WindowHandle window, uint32_t command,
                            const std::string& text) override;
  std::string LoadString(int id) override;

  // Offers an OK button only, so the result tells no choice apart; zero means the box could not be
  // shown.
  int ShowMessageBox(ui::WindowHandle owner, const std::string& text, const std::string& caption,
                     ui::MessageBoxStyle style) override;

 private:
  // The dialogs whose modal loops are running, innermost last; the innermost owns a new one.
  std::vector<ui::Dialog*> running_;
};

}  // namespace platform
