/*
 * Plays scripted keys, clicks, system commands and mouse presses into a running dialog and checks
 * which handler or default each one reaches. A test passes its steps to Script, runs a TestDialog
 * with DoModal, and then compares what the dialog recorded with what was played. Where neither a
 * handler nor a default closes the dialog, an Escape at the end of the script does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/UiFixture.h"

namespace sim::test {
namespace {

class InputTest : public UiFixture {
 protected:
  // The delay counts from the step before, so three clicks with the default fall at 100, 200 and
  // 300 ms.
  static UserStep Click(int control, int64_t afterMs = 100) {
    UserStep step = Step(UserStep::On::kDialog, kMainDialog, afterMs, UserStep::Action::kClick);
    step.control = control;
    return step;
  }
  static UserStep SystemCommand(uint32_t command, int64_t afterMs = 100) {
    UserStep step =
        Step(UserStep::On::kDialog, kMainDialog, afterMs, UserStep::Action::kSystemCommand);
    step.system_command = command;
    return step;
  }
  static UserStep ClickAt(ui::Point at) {
    UserStep step = Step(UserStep::On::kDialog, kMainDialog, 100, UserStep::Action::kClickAt);
    step.at = at;
    return step;
  }
};

TEST_F(InputTest, KeysBecomeOkAndCancel) {
  struct Case {
    UserStep::Key key;
    intptr_t result;
  };
  for (const Case& c :
       {Case{UserStep::Key::kEnter, ui::kIdOk}, Case{UserStep::Key::kEscape, ui::kIdCancel}}) {
    Script({Key(kMainDialog, 300, c.key)});
    TestDialog dialog(ui, kMainDialog);
    EXPECT_EQ(dialog.DoModal(), c.result);
  }
}

TEST_F(InputTest, ClicksReachOnlyVisibleEnabledControls) {
  // 1011 starts hidden: clicked before and after it is shown; 4242 does not exist.
  Script({Click(kLoadButton), Click(4242), Click(kLoadButton), Escape(kMainDialog, 100)});
  TestDialog dialog(ui, kMainDialog);
  // Falls between the clicks at 200 and 300 ms, so of the two clicks on this button only the later
  // one can land.
  ui.At(250, [&] { ui.ShowControl(dialog.Window(), kLoadButton); });
  dialog.DoModal();
  EXPECT_EQ(dialog.buttons, std::vector<int>{kLoadButton});
  // Clicks that reach no control are still used up; otherwise the script would stop before Escape.
  EXPECT_EQ(user.StepsDone(), 4u);
}

TEST_F(InputTest, SystemCommandsGoToTheDialogThenTheDefault) {
  struct Case {
    uint32_t command;
    bool handled;
    std::optional<intptr_t> result;  // nothing: the dialog stays
  };
  const std::vector<Case> cases = {
      {16, true, std::nullopt},
      {0xF060, false, ui::kIdCancel},  // SC_CLOSE
      {0xF063, false, ui::kIdCancel},  // low bits belong to the system
      {0xF020, false, std::nullopt},   // SC_MINIMIZE: nothing here
  };
  for (const Case& c : cases) {
    Script({SystemCommand(c.command), Escape(kMainDialog, 1000)});
    TestDialog dialog(ui, kMainDialog);
    dialog.onSystemCommand = [&](TestDialog&, uint32_t command) {
      return (command & ui::kSystemCommandMask) == 16 && c.handled;
    };
    // The clock is not reset between cases, so durations are measured from here.
    const int64_t start = clock.Now();
    const intptr_t result = dialog.DoModal();
    // The dialog receives the command unmasked: 0xF063 arrives as 0xF063, and a handler has to
    // apply the mask itself, as the one above does.
    EXPECT_EQ(dialog.systemCommands, std::vector<uint32_t>{c.command}) << c.command;
    if (c.result) {
      EXPECT_EQ(result, *c.result) << c.command;
      EXPECT_EQ(clock.Now() - start, 100) << c.command;
    } else {
      EXPECT_EQ(result, ui::kIdCancel) << c.command;
      // 100 ms to the command plus 1000 to Escape, which proves that the command left the dialog
      // open.
      EXPECT_EQ(clock.Now() - start, 1100) << c.command;
    }
  }
  // Each command is logged once, whether the dialog handled it, the default closed the dialog, or
  // nothing happened.
  EXPECT_EQ(events.OfKind("system_command").size(), cases.size());
}

TEST_F(InputTest, MousePressGoesToTheCaptureInClientCoordinates) {
  Script({ClickAt(ui::Point{-20, 50})});
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) {
    // Puts the window's left edge at 1024, far to the right of the press at -20, so only the
    // capture can bring the press here. In client coordinates it becomes (-1047, 28).
    ui.MoveToTop(d.Window(), ui::Point{1024, 0});
    ui.SetCapture(d.Window());
  };
  dialog.onMouseDown = [](TestDialog& d, ui::Point) { d.EndDialog(0); };
  EXPECT_EQ(dialog.DoModal(), 0);
  // The client area starts inside the 3-pixel frame and below the 19-pixel caption.
  EXPECT_EQ(dialog.presses, std::vector<ui::Point>{(ui::Point{-20 - 1024 - 3, 50 - 3 - 19})});
  EXPECT_EQ(ui.Capture(), ui::kNoWindow);  // released with the window
}

TEST_F(InputTest, MousePressOutsideWithoutCaptureIsLost) {
  // The press finds no window and changes nothing, so Escape is needed to end the run.
  Script({ClickAt(ui::Point{2000, 50}), Escape(kMainDialog, 100)});
  TestDialog dialog(ui, kMainDialog);
  dialog.DoModal();
  EXPECT_TRUE(dialog.presses.empty());
}

}  // namespace
}  // namespace sim::test
