/*
 * Stores the window before OnInitDialog, so control bindings can use it, and routes command ids.
 */
#include "platform/Dialog.h"

namespace ui {

bool Dialog::Initialize(WindowHandle window) {
  window_ = window;
  return OnInitDialog();
}

void Dialog::Command(int id) {
  if (id == kIdOk) {
    OnOk();
  } else if (id == kIdCancel) {
    OnCancel();
  } else {
    OnButton(id);
  }
}

}  // namespace ui
