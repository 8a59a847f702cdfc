#include "loader/display/MonitorId.h"

#include "common/Int32Arithmetic.h"

namespace loader {

namespace {

int32_t Width(const ui::Rect& rect) { return rect.right - rect.left; }
int32_t Height(const ui::Rect& rect) { return rect.bottom - rect.top; }

}  // namespace

void MonitorId::DoDataExchange() {
  TextControl.Bind(ui(), Window(), IDC_PROMPT_TEXT);
  ProgressControl.Bind(ui(), Window(), IDC_PROMPT_PROGRESS);
}

bool MonitorId::OnInitDialog() {
  ProgressBar.Bind(ui(), Window(), IDC_PROMPT_PROGRESS);
  PromptText.Bind(ui(), Window(), IDC_PROMPT_TEXT);
  ui().SetCapture(Window());
  ui().SetFocus(Window());
  Touched = false;

  CoverDisplay();

  // The bar's middle at two thirds of the height, the text's at one third, both centred across.
  const ui::Rect bar = ProgressBar.WindowRect();
  const int32_t twiceHeight = common::Wrap32(int64_t{DisplayHeight} * 2);
  ProgressBar.Move({DisplayWidth / 2 - Width(bar) / 2, twiceHeight / 3 - Height(bar) / 2});
  const ui::Rect text = PromptText.WindowRect();
  PromptText.Move({DisplayWidth / 2 - Width(text) / 2, DisplayHeight / 3 - Height(text) / 2});

  TicksLeft = kTicks;
  ProgressBar.SetStep(1);
  ui().SetTimer(Window(), kTimerId, kTickMilliseconds);
  return true;
}

void MonitorId::CoverDisplay() {
  ui().PlaceOnTop(Window(), ui::Rect{DisplayLeft, DisplayTop,
                                     common::Wrap32(int64_t{DisplayLeft} + DisplayWidth),
                                     common::Wrap32(int64_t{DisplayTop} + DisplayHeight)});
}

// The display's pixels stay where they are when its scale changes; a rectangle scaled for the
// new DPI would leave part of the display uncovered or spill onto the next one.
bool MonitorId::OnDpiChanged() {
  CoverDisplay();
  return true;
}

void MonitorId::OnTimer(int id) {
  if (id != kTimerId) return;
  // The bar fills on the hundredth tick; the prompt ends on the tick after it.
  if (TicksLeft != 0) {
    ProgressBar.StepIt();
    --TicksLeft;
  } else {
    ui().KillTimer(Window(), kTimerId);
    EndDialog(kTimedOut);
  }
}

void MonitorId::OnMouseDown(ui::Point client) {
  TouchPoint = client;
  Touched = true;
  EndDialog(kPressed);
}

void MonitorId::OnCancel() { EndDialog(kEscaped); }

}  // namespace loader
