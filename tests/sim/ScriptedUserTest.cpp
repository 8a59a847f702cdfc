/*
 * Checks when and on which window ScriptedUser takes the steps of its script. Most tests run
 * nested TestDialogs on the virtual clock: a timer of the main dialog opens another dialog inside
 * its handler, which takes the activation away until it ends. A step's delay runs from the
 * activation of a matching window, and a later step waits for the earlier one. MatchingOfWindows
 * drives a ScriptedUser directly, without dialogs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/UiFixture.h"

namespace sim::test {
namespace {

using ScriptedUserTest = UiFixture;

// The main dialog opens the about box after 1000 ms; the user's steps must be taken in order.
TEST_F(ScriptedUserTest, StepsAreTakenInOrderAfterTheirDelays) {
  Script({Escape(kAboutBox, 300), Escape(kMainDialog, 200)});
  TestDialog about(ui, kAboutBox);
  TestDialog main(ui, kMainDialog);
  main.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 1000); };
  main.onTimer = [&](TestDialog& d, int id) {
    // The timer repeats, so it is stopped before the nested dialog runs its own loop; otherwise it
    // would fire again and open the about box a second time.
    d.ui().KillTimer(d.Window(), id);
    about.DoModal();
  };
  main.DoModal();

  std::vector<std::pair<int, int64_t>> ends;
  for (const Event& event : events.OfKind("dialog_end")) {
    ends.emplace_back(event.template_id.value_or(0), event.t);
  }
  // The main dialog gets nothing before the about box's step is done.
  EXPECT_EQ(ends, (std::vector<std::pair<int, int64_t>>{{kAboutBox, 1300}, {kMainDialog, 1500}}));
}

TEST_F(ScriptedUserTest, StepWhoseWindowLostTheFocusWaitsForItsNextActivation) {
  // Planned at 0 for 1000, but the about box is active then; when it ends at 1200 the main dialog
  // is activated anew and the full delay counts from there, 1200 + 1000 = 2200.
  Script({Escape(kMainDialog, 1000)});
  TestDialog about(ui, kAboutBox);
  about.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 700); };
  about.onTimer = [](TestDialog& d, int) { d.EndDialog(0); };
  TestDialog main(ui, kMainDialog);
  main.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 500); };
  main.onTimer = [&](TestDialog& d, int id) {
    d.ui().KillTimer(d.Window(), id);
    about.DoModal();  // active from 500 to 1200, over the step's due time 1000
  };

  EXPECT_EQ(main.DoModal(), ui::kIdCancel);
  EXPECT_EQ(clock.Now(), 2200);
}

// Two about boxes one after the other: the step planned for the first, which ends before the
// step is due, waits its full delay again on the second.
TEST_F(ScriptedUserTest, StepWhoseWindowWentStartsAgainOnTheNextMatchingWindow) {
  // The first box opens at 100, so the step would be due at 1100, after that box has gone at 800.
  Script({Escape(kAboutBox, 1000)});
  TestDialog first(ui, kAboutBox);
  first.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 700); };
  first.onTimer = [](TestDialog& d, int) { d.EndDialog(0); };
  TestDialog second(ui, kAboutBox);
  TestDialog main(ui, kMainDialog);
  main.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 100); };
  main.onTimer = [&](TestDialog& d, int id) {
    d.ui().KillTimer(d.Window(), id);
    first.DoModal();  // 100 to 800
    EXPECT_EQ(second.DoModal(), ui::kIdCancel);
    d.EndDialog(0);
  };
  main.DoModal();
  EXPECT_EQ(clock.Now(), 800 + 1000);
}

TEST_F(ScriptedUserTest, StepWhoseWindowIsBackBeforeItIsDueActsOnTime) {
  // The main dialog loses the activation just from 500 to 600, before the step is due, so the
  // first plan for 1000 stands and does not move to 1600.
  Script({Escape(kMainDialog, 1000)});
  TestDialog about(ui, kAboutBox);
  about.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 100); };
  about.onTimer = [](TestDialog& d, int) { d.EndDialog(0); };
  TestDialog main(ui, kMainDialog);
  main.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 500); };
  main.onTimer = [&](TestDialog& d, int id) {
    d.ui().KillTimer(d.Window(), id);
    about.DoModal();  // 500 to 600
  };

  EXPECT_EQ(main.DoModal(), ui::kIdCancel);
  EXPECT_EQ(clock.Now(), 1000);
}

TEST_F(ScriptedUserTest, MatchingOfWindows) {
  struct Case {
    UserStep::On on;
    std::optional<int> templateId;
    bool messageBox;
    int windowTemplate;
    bool matches;
  };
  // A step without a template still matches its own kind of window alone: a dialog step takes
  // neither a message box nor the touch prompt, although the prompt too is told by a template
  // number.
  const std::vector<Case> cases = {
      {UserStep::On::kDialog, std::nullopt, false, 102, true},
      {UserStep::On::kDialog, 102, false, 102, true},
      {UserStep::On::kDialog, 100, false, 102, false},
      {UserStep::On::kDialog, std::nullopt, true, 0, false},
      {UserStep::On::kDialog, std::nullopt, false, ScriptedUser::kPromptTemplate, false},
      {UserStep::On::kPrompt, std::nullopt, false, ScriptedUser::kPromptTemplate, true},
      {UserStep::On::kPrompt, std::nullopt, false, 102, false},
      {UserStep::On::kMessageBox, std::nullopt, true, 0, true},
      {UserStep::On::kMessageBox, std::nullopt, false, 102, false},
  };
  for (const Case& c : cases) {
    ScriptedUser scripted({Step(c.on, c.templateId, 250, UserStep::Action::kWait)});
    ScriptedUser::ActiveWindow window;
    window.handle = 77;
    window.message_box = c.messageBox;
    window.template_id = c.windowTemplate;
    scripted.Activated(window, 1000);
    // A message box not named still gets its default answer, 500 ms later.
    const std::optional<int64_t> expected =
        c.matches ? std::optional<int64_t>(1250)
                  : (c.messageBox ? std::optional<int64_t>(1500) : std::nullopt);
    EXPECT_EQ(scripted.NextActionTime(), expected)
        << static_cast<int>(c.on) << " " << c.windowTemplate << " " << c.messageBox;
    // No plan exists for a window that the step does not match, unless it is a message box.
    if (!expected) continue;
    const std::optional<ScriptedUser::Plan> plan = scripted.TakeDue(77);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->window, 77u);
    // The default answer to a message box takes no step from the script, so the count stays 0
    // then.
    EXPECT_EQ(scripted.StepsDone(), c.matches ? 1u : 0u);
  }
}

TEST_F(ScriptedUserTest, TouchWithNoScreenToTouchPressesNothing) {
  UserStep touch = Step(UserStep::On::kDialog, kMainDialog, 100, UserStep::Action::kTouch);
  // The touch finds no screen but still counts as done at 100, so the escape behind it falls due
  // at 100 + 100 = 200 and closes the dialog.
  Script({touch, Escape(kMainDialog, 100)});
  TestDialog dialog(ui, kMainDialog);
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  const std::vector<Event> acts = events.OfKind("user");
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0].text, "touches no screen");
  EXPECT_EQ(acts[0].t, 100);
  EXPECT_EQ(acts[1].text, "key escape");
  EXPECT_EQ(acts[1].t, 200);
}

}  // namespace
}  // namespace sim::test
