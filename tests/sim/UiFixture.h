/*
 * Lets a UI test lay down the user's steps in advance and read back from the event log when each
 * kind of event happened. Steps come from the static helpers and are installed with Script;
 * TimesOf then picks the matching entries out of the log.
 */
#pragma once

// A window system on its own clock, with Pelmar's templates and a scripted user.

#include <gtest/gtest.h>

#include <vector>

#include "sim/Clock.h"
#include "sim/EventLog.h"
#include "sim/PelmarResources.h"
#include "sim/ScriptedUser.h"
#include "sim/SimUi.h"
#include "tests/sim/TestDialog.h"

namespace sim::test {

inline constexpr int kAboutBox = 100;
inline constexpr int kMainDialog = 102;
inline constexpr int kLoadProgress = 1010;
inline constexpr int kLoadButton = 1011;

class UiFixture : public ::testing::Test {
 protected:
  // Replaces the whole user, so a second call does not add to the steps of the first.
  void Script(std::vector<UserStep> steps) { user = ScriptedUser(std::move(steps)); }

  static UserStep Step(UserStep::On on, std::optional<int> templateId, int64_t afterMs,
                       UserStep::Action action) {
    UserStep step;
    step.on = on;
    step.template_id = templateId;
    step.after_ms = afterMs;
    step.action = action;
    return step;
  }
  static UserStep Key(int templateId, int64_t afterMs, UserStep::Key key) {
    UserStep step = Step(UserStep::On::kDialog, templateId, afterMs, UserStep::Action::kKey);
    step.key = key;
    return step;
  }
  static UserStep Escape(int templateId, int64_t afterMs = 500) {
    return Key(templateId, afterMs, UserStep::Key::kEscape);
  }

  std::vector<int64_t> TimesOf(const std::string& what) const {
    std::vector<int64_t> times;
    for (const Event& event : events.OfKind(what)) times.push_back(event.t);
    return times;
  }

  // Declaration order matters: events is built from clock, and ui from clock, events and user, so
  // each stays below what it takes.
  Clock clock;
  EventLog events{clock};
  ScriptedUser user;
  SimUi ui{clock, events, PelmarResources(), user};
};

}  // namespace sim::test
