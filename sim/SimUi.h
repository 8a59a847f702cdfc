#pragma once

// The window system of the simulated computer. Dialogs run in modal loops on the virtual clock:
// each loop turn finds the next thing to happen (the earliest due timer of any window, the
// scripted user's next action, a test probe), moves the clock to it and delivers it. Input goes
// before timers due at the same time, as in a Windows message queue.
//
// Sizes: dialog units become pixels with fixed base units 6 by 13 (x * 6 / 4, y * 13 / 8), the
// values of an 8-point system font. A template's size is its client size; the frame and caption
// around it have the real platform's widths, so client coordinates agree with it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ui.h"
#include "sim/Clock.h"
#include "sim/EventLog.h"
#include "sim/ResourceTable.h"
#include "sim/ScriptedUser.h"
#include "sim/SimWindow.h"
#include "sim/TimerQueue.h"
#include "sim/TouchInput.h"

namespace sim {

class SimUi : public ui::Ui {
 public:
  static constexpr int kBaseUnitX = 6;
  static constexpr int kBaseUnitY = 13;
  static constexpr uint32_t kCloseCommand = 0xF060;  // SC_CLOSE
  static constexpr int64_t kDefaultTimeLimitMs = 48LL * 60 * 60 * 1000;
  static constexpr const char* kDefaultMessageBoxCaption = "Error";

  SimUi(Clock& clock, EventLog& events, const ResourceTable& resources, ScriptedUser& user);

  // ui::Ui
  intptr_t RunModal(ui::Dialog& dialog) override;
  void EndDialog(ui::WindowHandle dialog, intptr_t result) override;
  void SetTimer(ui::WindowHandle window, int id, uint32_t milliseconds) override;
  void KillTimer(ui::WindowHandle window, int id) override;
  void ShowControl(ui::WindowHandle dialog, int control) override;
  void SetWindowText(ui::WindowHandle window, const std::string& text) override;
  ui::Rect ClientRect(ui::WindowHandle window) override;
  void MoveToTop(ui::WindowHandle window, ui::Point topLeft) override;
  void PlaceOnTop(ui::WindowHandle window, ui::Rect rect) override;
  ui::Rect ControlRect(ui::WindowHandle dialog, int control) override;
  void MoveControl(ui::WindowHandle dialog, int control, ui::Point topLeft) override;
  void SetCapture(ui::WindowHandle window) override { capture_ = window; }
  void SetFocus(ui::WindowHandle window) override { focus_ = window; }
  void SetProgressPos(ui::WindowHandle dialog, int control, int32_t position) override;
  void SetProgressStep(ui::WindowHandle dialog, int control, int32_t step) override;
  void StepProgress(ui::WindowHandle dialog, int control) override;
  void EnableControl(ui::WindowHandle dialog, int control, bool enabled) override;
  void SetControlText(ui::WindowHandle dialog, int control, const std::string& text) override;
  std::string ControlText(ui::WindowHandle dialog, int control, size_t maxLength) override;
  void AddListLine(ui::WindowHandle dialog, int control, const std::string& line) override;
  void InsertComboItem(ui::WindowHandle dialog, int control, int index,
                       const std::string& text) override;
  void SetComboSelection(ui::WindowHandle dialog, int control, int index) override;
  int ComboSelection(ui::WindowHandle dialog, int control) override;
  bool HasSystemMenu(ui::WindowHandle window) override;
  void AppendSystemMenuSeparator(ui::WindowHandle window) override;
  void AppendSystemMenuItem(ui::WindowHandle window, uint32_t command,
                            const std::string& text) override;
  std::string LoadString(int id) override;
  int ShowMessageBox(ui::WindowHandle owner, const std::string& text, const std::string& caption,
                     ui::MessageBoxStyle style) override;

  ui::WindowHandle Capture() const { return capture_; }
  ui::WindowHandle Focus() const { return focus_; }

  // Where touches land and which display a prompt covers; without it a touch reaches nothing.
  void SetTouchInput(const TouchInput* input) { touchInput_ = input; }

  // A run whose virtual clock passes this limit stalls.
  void SetTimeLimit(int64_t milliseconds) { timeLimit_ = milliseconds; }
  // Runs `probe` inside the modal loop at virtual time `time`, before input and timers due then.
  // For tests that look at windows while they run.
  void At(int64_t time, std::function<void()> probe);

  // The window's display changed its scale: the dialog is told, and unless it places itself
  // the window takes the suggested rectangle, as the dialog manager of Windows does.
  void ChangeDpi(ui::WindowHandle window, ui::Rect suggested);

  // Queries. Unknown windows or controls give nothing.
  ui::WindowHandle ActiveWindow() const;  // the innermost modal window
  std::optional<int> ActiveTemplate() const;
  ui::WindowHandle FindDialog(int templateId) const;  // the innermost one
  const SimWindow* Window(ui::WindowHandle window) const;
  std::optional<bool> ControlVisible(ui::WindowHandle dialog, int control) const;
  std::optional<int32_t> ProgressPos(ui::WindowHandle dialog, int control) const;
  std::optional<std::string> Caption(ui::WindowHandle window) const;
  std::vector<SystemMenuItem> SystemMenuItems(ui::WindowHandle window) const;
  bool IsEnabled(ui::WindowHandle window) const;
  std::optional<ui::Rect> WindowRect(ui::WindowHandle window) const;
  size_t ModalDepth() const { return modal_.size(); }

 private:
  struct Probe {
    int64_t time;
    uint64_t order;
    std::function<void()> run;
  };

  SimWindow* Find(ui::WindowHandle window);
  const SimWindow* Find(ui::WindowHandle window) const;
  SimControl* FindProgressBar(ui::WindowHandle dialog, int control);
  // The dialog's control of that window class; nothing for another class.
  SimControl* FindOfClass(ui::WindowHandle dialog, int control, std::string_view className);
  SimWindow& Create(SimWindow::Kind kind, ui::WindowHandle owner);
  void Destroy(ui::WindowHandle window);
  void RunLoop(SimWindow& window);
  void Activated();
  void DeliverUserAction(const ScriptedUser::Plan& plan);
  void PressMouse(ui::Point desktop);
  void SelectItem(SimWindow& window, int control, int32_t index);
  void TypeText(SimWindow& window, int control, const std::string& text);
  void DefaultSystemCommand(SimWindow& window, uint32_t command);
  void RecordProgress(const SimWindow& window, const SimControl& control, int32_t old);
  void RecordDialog(SimWindow& window);
  void RecordDialogEnd(const SimWindow& window);
  void RecordUser(const std::string& text);

  Clock& clock_;
  EventLog& events_;
  const ResourceTable& resources_;
  ScriptedUser& user_;
  std::map<ui::WindowHandle, std::unique_ptr<SimWindow>> windows_;
  std::vector<ui::WindowHandle> modal_;  // running modal windows, innermost last
  TimerQueue timers_;
  std::vector<Probe> probes_;
  uint64_t probeCount_ = 0;
  ui::WindowHandle nextHandle_ = 0x10010;
  ui::WindowHandle capture_ = ui::kNoWindow;
  ui::WindowHandle focus_ = ui::kNoWindow;
  const TouchInput* touchInput_ = nullptr;
  int64_t timeLimit_ = kDefaultTimeLimitMs;
};

}  // namespace sim
