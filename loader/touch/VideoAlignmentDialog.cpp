#include "loader/touch/VideoAlignmentDialog.h"

#include <string>

#include "loader/resources/resource.h"
#include "loader/touch/ConfigFileReader.h"
#include "loader/touch/HardwareType.h"

namespace loader {

VideoAlignmentDialog::VideoAlignmentDialog(platform::Platform& platform, DisplayStore& displays)
    : Dialog(platform.ui, IDD_VIDEO_ALIGNMENT), Screens(platform, displays) {}

void VideoAlignmentDialog::DoDataExchange() {
  HalvoDxEdit.Bind(ui(), Window(), IDC_HALVO_DX_EDIT);
  HalvoDyEdit.Bind(ui(), Window(), IDC_HALVO_DY_EDIT);
  OffsetXEdit.Bind(ui(), Window(), IDC_OFFSET_X_EDIT);
  OffsetYEdit.Bind(ui(), Window(), IDC_OFFSET_Y_EDIT);
  ScreenList.Bind(ui(), Window(), IDC_SCREEN_LIST);
  TryButton.Bind(ui(), Window(), IDC_TRY_BUTTON);
}

bool VideoAlignmentDialog::OnInitDialog() {
  DoDataExchange();
  // Inserted at their positions, so the list's sorted style keeps them in screen order and an
  // item's position is its screen's index.
  for (int32_t j = 0; j < Screens.ScreenCount(); ++j) {
    ScreenList.InsertString(j, HardwareType(Screens.ScreenRecord(j).HardwareFlags).Text());
  }
  ScreenList.SetCurSel(0);
  RefreshFields();
  return true;
}

void VideoAlignmentDialog::OnButton(int control) {
  if (control == IDC_TRY_BUTTON) OnTry();
}

void VideoAlignmentDialog::OnSelectionChange(int control) {
  if (control == IDC_SCREEN_LIST) RefreshFields();
}

void VideoAlignmentDialog::RefreshFields() {
  const int screen = ScreenList.GetCurSel();
  if (screen < 0 || screen >= Screens.ScreenCount()) return;
  const TouchScreenRecord& record = Screens.ScreenRecord(screen);
  // A calibration the driver did not give shows empty rather than as zeros; Try! sends none.
  const bool given = record.given_.Has(DriverBlock::kCalibration);
  const auto show = [given](const ui::Edit& edit, int32_t field) {
    edit.SetText(given ? std::to_string(field) : std::string());
  };
  show(HalvoDxEdit, record.Calibration.HalvoDx);
  show(HalvoDyEdit, record.Calibration.HalvoDy);
  show(OffsetXEdit, record.Calibration.OffsetX);
  show(OffsetYEdit, record.Calibration.OffsetY);
}

void VideoAlignmentDialog::OnTry() {
  const int screen = ScreenList.GetCurSel();
  if (screen < 0 || screen >= Screens.ScreenCount()) return;
  TryButton.Enable(false);

  halvo::Calibration& c = Screens.ScreenRecord(screen).Calibration;
  // The configuration file's number syntax in decimal; an empty edit keeps its field.
  const auto store = [](const ui::Edit& edit, int32_t& field) {
    const std::string text = edit.Text(kEditTextLength);
    if (text.empty()) return;
    field =
        static_cast<int32_t>(ConfigFileReader::ParseNumber(text, ConfigFileReader::Base::kDecimal));
  };
  store(HalvoDxEdit, c.HalvoDx);
  store(HalvoDyEdit, c.HalvoDy);
  store(OffsetXEdit, c.OffsetX);
  store(OffsetYEdit, c.OffsetY);
  Screens.ApplyScreenSettings(screen);
  RefreshFields();

  TryButton.Enable(true);
}

}  // namespace loader
