#pragma once

#include <cstdint>

#include "loader/resources/resource.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

namespace loader {

// The touch prompt: covers one display, holds the pointer capture so that a press from any
// touch screen reaches it, and counts down ten seconds.
class MonitorId : public ui::Dialog {
 public:
  static constexpr int kTimerId = 1;
  static constexpr uint32_t kTickMilliseconds = 100;
  static constexpr int32_t kTicks = 100;
  // Results besides the OK command's 1.
  static constexpr intptr_t kPressed = 0;
  static constexpr intptr_t kTimedOut = -1;
  static constexpr intptr_t kEscaped = -2;

  explicit MonitorId(ui::Ui& ui) : Dialog(ui, IDD_MONITOR_ID) {}

  // The display to cover, in desktop pixels.
  int32_t DisplayLeft = 0;
  int32_t DisplayTop = 0;
  int32_t DisplayWidth = 0;
  int32_t DisplayHeight = 0;
  int32_t TicksLeft = 0;
  // The outcome of the last prompt.
  bool Touched = false;
  ui::Point TouchPoint{0, 0};  // client coordinates

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnMouseDown(ui::Point client) override;
  void OnCancel() override;
  bool OnDpiChanged() override;

 private:
  void CoverDisplay();

  // Looked up when the prompt starts.
  ui::ProgressBar ProgressBar;
  ui::Control PromptText;
  // Bound by the data exchange, which only the OK command runs.
  ui::Control TextControl;
  ui::ProgressBar ProgressControl;
};

}  // namespace loader
