#pragma once

#include "loader/resources/resource.h"
#include "platform/Dialog.h"

namespace loader {

// The about box of the system menu; OK, Escape and the close box end it.
class AboutDialog : public ui::Dialog {
 public:
  explicit AboutDialog(ui::Ui& ui) : Dialog(ui, IDD_ABOUTBOX) {}
};

}  // namespace loader
