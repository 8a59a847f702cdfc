#pragma once

// The scripted user: works through its steps in order. The next step waits until the window its
// `on` names is the active one, then acts `after_ms` later if that window is still active (else
// it waits for the next such activation). A message box that the next step does not name is
// answered OK after 500 ms.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "loader/resources/resource.h"
#include "platform/Ui.h"
#include "sim/UserStep.h"

namespace sim {

class ScriptedUser {
 public:
  static constexpr int kPromptTemplate = IDD_MONITOR_ID;
  static constexpr int64_t kMessageBoxAnswerMs = 500;

  // The window that has just become active, as the user sees it.
  struct ActiveWindow {
    ui::WindowHandle handle = ui::kNoWindow;
    bool message_box = false;
    int template_id = 0;
    std::optional<int32_t> display;  // where a prompt is shown, once known
  };

  // What the user does next, and to which window.
  struct Plan {
    ui::WindowHandle window = ui::kNoWindow;
    int64_t due = 0;
    UserStep step;  // a default message box answer is a kPress step
  };

  explicit ScriptedUser(std::vector<UserStep> steps = {}) : steps_(std::move(steps)) {}

  void Activated(const ActiveWindow& window, int64_t now);
  std::optional<int64_t> NextActionTime() const;
  // Takes the earliest planned action, which the caller has let become due. Nothing when it is
  // dropped because its window is no longer the active one.
  std::optional<Plan> TakeDue(ui::WindowHandle active);

  size_t StepsDone() const { return next_; }
  size_t StepCount() const { return steps_.size(); }

 private:
  bool Matches(const UserStep& step, const ActiveWindow& window) const;

  std::vector<UserStep> steps_;
  size_t next_ = 0;
  std::optional<Plan> stepPlan_;
  std::vector<Plan> answers_;  // default answers of message boxes
};

}  // namespace sim
