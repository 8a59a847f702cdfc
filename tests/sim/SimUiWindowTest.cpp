/*
 * Checks the state of simulated windows and the events they leave behind: captions, control
 * visibility, progress bars, geometry, system menus and message boxes. Changes are made from
 * handlers or from At callbacks, both of which run inside DoModal while the window exists. Results
 * are then read from live queries, from the event list or from its transcript. What initialisation
 * sets appears in the dialog event, and later changes get events of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Stalled.h"
#include "tests/sim/UiFixture.h"

namespace sim::test {
namespace {

using WindowTest = UiFixture;

TEST_F(WindowTest, DialogEventShowsTheTemplateAsInitialisationLeftIt) {
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) {
    d.ui().SetProgressPos(d.Window(), kLoadProgress, 10);
    d.ui().ShowControl(d.Window(), 1003);
    d.ui().ShowControl(d.Window(), kLoadButton);
  };
  Script({Escape(kMainDialog)});
  dialog.DoModal();

  const std::vector<Event> shown = events.OfKind("dialog");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].t, 0);
  EXPECT_EQ(shown[0].template_id, kMainDialog);
  EXPECT_EQ(shown[0].caption, "Norvik Optimized Configuration Loader");
  // Template order; the unnumbered static text is not listed.
  EXPECT_EQ(shown[0].visible, (std::vector<int>{kLoadButton, 1003, kLoadProgress}));
  EXPECT_EQ(shown[0].progress, 10);
  EXPECT_TRUE(events.OfKind("progress").empty());  // set before the dialog was shown
}

TEST_F(WindowTest, ProgressEventsOnlyWhenThePositionChanges) {
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) {
    // Sets only the amount that StepProgress adds, so it produces no event. From 30, one step
    // gives 70; the next would pass 100 and wraps around.
    d.ui().SetProgressStep(d.Window(), kLoadProgress, 40);
    d.ui().SetTimer(d.Window(), 1, 1000);
  };
  int tick = 0;
  dialog.onTimer = [&](TestDialog& d, int) {
    const ui::WindowHandle w = d.Window();
    switch (++tick) {
      case 1:
        d.ui().SetProgressPos(w, kLoadProgress, 30);  // 0 -> 30
        d.ui().SetProgressPos(w, kLoadProgress, 30);  // unchanged
        break;
      case 2:
        d.ui().StepProgress(w, kLoadProgress);  // 70
        d.ui().StepProgress(w, kLoadProgress);  // 110 wraps to 10
        break;
      default:
        d.ui().SetProgressPos(w, kLoadProgress, 500);  // clamped to 100
        d.ui().SetProgressPos(w, 1011, 50);            // a button: ignored
        d.EndDialog(0);
    }
  };
  dialog.DoModal();

  std::vector<std::pair<int64_t, int32_t>> seen;
  for (const Event& event : events.OfKind("progress")) {
    EXPECT_EQ(event.template_id, kMainDialog);
    EXPECT_EQ(event.control, kLoadProgress);
    // A missing position becomes -1, which matches no expected pair, so the comparison fails
    // plainly.
    seen.emplace_back(event.t, event.pos.value_or(-1));
  }
  // Six calls change the bar four times: the repeated 30 and the call on the button leave no
  // event, and 500 is logged as the 100 it was clamped to.
  EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int32_t>>{
                      {1000, 30}, {2000, 70}, {2000, 10}, {3000, 100}}));
}

TEST_F(WindowTest, QueriesSeeTheRunningDialog) {
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) {
    d.ui().SetWindowText(d.Window(), "Other caption");
    d.ui().ShowControl(d.Window(), 1004);
    d.ui().MoveToTop(d.Window(), ui::Point{-1024, 100});
    // The main template has no WS_SYSMENU, so there is no menu to add to.
    EXPECT_FALSE(d.ui().HasSystemMenu(d.Window()));
    // Without a menu the item goes nowhere; the probe below finds the list still empty.
    d.ui().AppendSystemMenuItem(d.Window(), 16, d.ui().LoadString(101));
    d.ui().SetProgressPos(d.Window(), kLoadProgress, 42);
  };
  bool probed = false;
  // Runs in the middle of the modal loop with the dialog on screen, and ends the dialog itself, so
  // no script is needed.
  ui.At(250, [&] {
    probed = true;
    const ui::WindowHandle w = ui.ActiveWindow();
    EXPECT_EQ(w, dialog.Window());
    EXPECT_EQ(ui.ActiveTemplate(), kMainDialog);
    EXPECT_EQ(ui.FindDialog(kMainDialog), w);
    EXPECT_EQ(ui.Caption(w), "Other caption");
    EXPECT_EQ(ui.ControlVisible(w, 1004), true);
    EXPECT_EQ(ui.ControlVisible(w, 1001), false);
    // Nothing, as opposed to false, tells an id the dialog lacks from a control that is merely
    // hidden.
    EXPECT_EQ(ui.ControlVisible(w, 9999), std::nullopt);
    EXPECT_EQ(ui.ProgressPos(w, kLoadProgress), 42);
    // This control exists, as its visibility was just read, but it is no progress bar and so has
    // no position.
    EXPECT_EQ(ui.ProgressPos(w, 1004), std::nullopt);
    EXPECT_TRUE(ui.IsEnabled(w));
    // 260 x 75 dialog units at base units 6 x 13, in a 3-pixel frame with a 19-pixel caption.
    EXPECT_EQ(ui.ClientRect(w), (ui::Rect{0, 0, 390, 121}));
    // The client area is 260 * 6 / 4 = 390 wide and 75 * 13 / 8 = 121 high, rounded down from
    // 121.875. The frame adds 3 on each side, giving 396, and with the caption the height is 121 +
    // 19 + 6 = 146.
    EXPECT_EQ(ui.WindowRect(w), (ui::Rect{-1024, 100, -1024 + 396, 100 + 146}));
    EXPECT_TRUE(ui.SystemMenuItems(w).empty());
    dialog.EndDialog(0);
  });
  dialog.DoModal();
  // Guards against a run in which the probe, and with it every check inside, never happened.
  EXPECT_TRUE(probed);
}

TEST_F(WindowTest, SystemMenuTakesItemsWhereTheTemplateHasOne) {
  TestDialog dialog(ui, 100);  // the about box: WS_SYSMENU
  std::vector<SystemMenuItem> items;
  dialog.onInit = [&](TestDialog& d) {
    ASSERT_TRUE(d.ui().HasSystemMenu(d.Window()));
    d.ui().AppendSystemMenuSeparator(d.Window());
    d.ui().AppendSystemMenuItem(d.Window(), 16, d.ui().LoadString(101));
    // Read before the dialog ends, because the menu goes with the window.
    items = ui.SystemMenuItems(d.Window());
    d.EndDialog(0);
  };
  dialog.DoModal();
  EXPECT_EQ(items,
            (std::vector<SystemMenuItem>{{true, 0, ""}, {false, 16, "&About Norvik Pelmar..."}}));
}

TEST_F(WindowTest, StringsComeFromTheGeneratedTable) {
  EXPECT_EQ(ui.LoadString(101), "&About Norvik Pelmar...");
  EXPECT_EQ(ui.LoadString(102), "");
}

TEST_F(WindowTest, MessageBoxAnsweredByTheUserWhileOtherTimersRun) {
  // A message box has no template, hence the empty id. The delay counts from the box's opening at
  // 100, so the press comes at 1300.
  UserStep press = Step(UserStep::On::kMessageBox, std::nullopt, 1200, UserStep::Action::kPress);
  Script({press});
  std::vector<int64_t> ticks;
  int answer = 0;
  bool ownerDisabled = false;
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) {
    d.ui().SetTimer(d.Window(), 1, 500);
    ui.At(100, [&] {
      // Blocks inside this callback until the box is answered, while the box's own loop goes on
      // delivering timers.
      answer = ui.ShowMessageBox(d.Window(), "Text", "Caption", ui::MessageBoxStyle{});
      d.EndDialog(0);
    });
  };
  dialog.onTimer = [&](TestDialog& d, int) {
    ticks.push_back(clock.Now());
    ownerDisabled = !ui.IsEnabled(d.Window());
  };
  dialog.DoModal();

  EXPECT_EQ(answer, ui::kIdOk);
  // Both ticks arrive while the box is open; the next would be due at 1500, after the answer at
  // 1300.
  EXPECT_EQ(ticks, (std::vector<int64_t>{500, 1000}));
  EXPECT_TRUE(ownerDisabled);
  const std::vector<Event> boxes = events.OfKind("message_box");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].t, 100);
  EXPECT_EQ(boxes[0].text, "Text");
  EXPECT_EQ(boxes[0].caption, "Caption");
  EXPECT_EQ(clock.Now(), 1300);
  EXPECT_EQ(user.StepsDone(), 1u);
}

TEST_F(WindowTest, MessageBoxTheScriptDoesNotNameIsAnsweredAfterHalfASecond) {
  // This step is aimed at the dialog, which is still initialising when the box opens, so it can
  // neither answer the box nor be used later.
  Script({Escape(kMainDialog, 100)});
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) {
    EXPECT_EQ(ui.ShowMessageBox(d.Window(), "No screens", "None", ui::MessageBoxStyle{}),
              ui::kIdOk);
    // The clock stood at 0 when the box opened, so this is the whole wait for the default answer.
    EXPECT_EQ(clock.Now(), 500);
    d.EndDialog(0);
  };
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(user.StepsDone(), 0u);  // the step for the dialog stays unused
}

TEST_F(WindowTest, TranscriptHasALinePerEvent) {
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 2000); };
  dialog.onTimer = [&](TestDialog& d, int) {
    d.ui().SetProgressPos(d.Window(), kLoadProgress, 20);
    d.EndDialog(0);
  };
  dialog.DoModal();
  const std::vector<std::string> lines = events.Transcript();
  ASSERT_EQ(lines.size(), events.All().size());
  EXPECT_EQ(lines[1], "    2.000 s  progress 1010 -> 20");
}

}  // namespace
}  // namespace sim::test
