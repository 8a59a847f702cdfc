/*
 * Turns window activations into timed actions of a simulated user. Activated makes at most one
 * plan for a window: the next step if it matches, otherwise a default answer if the window is a
 * message box. The caller asks NextActionTime how far time may move and then calls TakeDue, which
 * checks no clock itself; the script moves on only when a step's plan is taken while its window is
 * active.
 */
#include "sim/ScriptedUser.h"

#include <algorithm>

namespace sim {

bool ScriptedUser::Matches(const UserStep& step, const ActiveWindow& window) const {
  switch (step.on) {
    case UserStep::On::kMessageBox:
      return window.message_box;
    case UserStep::On::kPrompt:
      if (window.message_box || window.template_id != kPromptTemplate) return false;
      // A step without a display fits any prompt; one with a display does not match while the
      // window's display is still unknown.
      return step.display.has_value() && window.display.has_value()
                 ? *step.display == *window.display
                 : !step.display.has_value();
    case UserStep::On::kDialog:
      if (window.message_box) return false;
      if (step.template_id) return *step.template_id == window.template_id;
      // Without a template id the step takes any dialog except the prompt, which has its own kind
      // of step.
      return window.template_id != kPromptTemplate;
  }
  return false;
}

void ScriptedUser::Activated(const ActiveWindow& window, int64_t now) {
  const bool stepMatches = next_ < steps_.size() && Matches(steps_[next_], window);
  if (stepMatches) {
    // A plan already made stands: coming back to its window does not restart the delay. A plan
    // for a window that has gone gives way to the new one.
    if (!stepPlan_ || stepPlan_->window != window.handle) {
      stepPlan_ = Plan{window.handle, now + steps_[next_].after_ms, steps_[next_]};
    }
    return;
  }
  if (!window.message_box) return;
  const bool planned = std::any_of(answers_.begin(), answers_.end(),
                                   [&](const Plan& plan) { return plan.window == window.handle; });
  // A box activated at 1000 and again at 1200 is still answered at 1500.
  if (planned) return;
  UserStep answer;
  answer.on = UserStep::On::kMessageBox;
  answer.after_ms = kMessageBoxAnswerMs;
  answer.action = UserStep::Action::kPress;
  answers_.push_back(Plan{window.handle, now + kMessageBoxAnswerMs, answer});
}

std::optional<int64_t> ScriptedUser::NextActionTime() const {
  std::optional<int64_t> next;
  if (stepPlan_) next = stepPlan_->due;
  for (const Plan& plan : answers_) {
    if (!next || plan.due < *next) next = plan.due;
  }
  return next;
}

std::optional<ScriptedUser::Plan> ScriptedUser::TakeDue(ui::WindowHandle active) {
  auto answer = std::min_element(answers_.begin(), answers_.end(),
                                 [](const Plan& a, const Plan& b) { return a.due < b.due; });
  // On a tie the scripted step goes before the default answer.
  const bool stepFirst = stepPlan_ && (answer == answers_.end() || stepPlan_->due <= answer->due);
  if (stepFirst) {
    Plan taken = std::move(*stepPlan_);
    stepPlan_.reset();
    // The plan is dropped but next_ stays, so the same step is planned afresh, with its full
    // delay, at the next matching activation.
    if (taken.window != active) return std::nullopt;
    ++next_;
    return taken;
  }
  if (answer == answers_.end()) return std::nullopt;
  Plan taken = std::move(*answer);
  answers_.erase(answer);
  if (taken.window != active) return std::nullopt;
  return taken;
}

}  // namespace sim
