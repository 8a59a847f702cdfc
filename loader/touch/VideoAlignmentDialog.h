#pragma once

#include "loader/display/DisplayStore.h"
#include "loader/touch/TouchScreenTable.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"

namespace loader {

// Lets a technician try a screen's calibration scales and offsets by hand: pick a screen, edit
// the four words in decimal, and Try! sends the screen's whole record to the driver at once.
// Works on a table of its own, read from the driver when the dialog is built.
class VideoAlignmentDialog : public ui::Dialog {
 public:
  // The text read from an edit, at most.
  static constexpr size_t kEditTextLength = 255;

  // Reads every screen from the driver; `displays` is the run's store, which this rebuilds.
  VideoAlignmentDialog(platform::Platform& platform, DisplayStore& displays);

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnButton(int control) override;
  void OnSelectionChange(int control) override;

 private:
  // Shows the selected screen's four calibration words.
  void RefreshFields();
  // Stores what the edits hold in the selected screen's record and applies it.
  void OnTry();

  ui::Edit HalvoDxEdit;
  ui::Edit HalvoDyEdit;
  ui::Edit OffsetXEdit;
  ui::Edit OffsetYEdit;
  ui::ComboBox ScreenList;
  TouchScreenTable Screens;
  ui::Button TryButton;
};

}  // namespace loader
