/*
 * Checks the loop behind DoModal against the simulated clock: when timers fire, how nested dialogs
 * share the loop, when EndDialog takes effect, and how a run that cannot finish is reported.
 * Handlers set on a TestDialog note the time or state while the loop runs, and the checks follow
 * once DoModal has returned or thrown Stalled. The clock lands exactly on each due time, so the
 * tests compare exact values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Stalled.h"
#include "tests/sim/UiFixture.h"

namespace sim::test {
namespace {

using ModalLoopTest = UiFixture;

TEST_F(ModalLoopTest, OneShotTimerKilledInItsHandlerFiresOnce) {
  Script({Escape(kMainDialog, 5000)});
  std::vector<int64_t> fired;
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 0, 2000); };
  dialog.onTimer = [&](TestDialog& d, int id) {
    // Timers repeat until killed; without this the timer would fire again at 4000, before Escape
    // at 5000. Id 0 is an ordinary timer id.
    d.ui().KillTimer(d.Window(), id);
    fired.push_back(clock.Now());
  };

  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  EXPECT_EQ(fired, std::vector<int64_t>{2000});
  EXPECT_EQ(clock.Now(), 5000);
}

TEST_F(ModalLoopTest, PeriodicTimerFiresOncePerPeriodUntilTheDialogEnds) {
  std::vector<int64_t> fired;
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 100); };
  dialog.onTimer = [&](TestDialog& d, int) {
    fired.push_back(clock.Now());
    // The tick count becomes the dialog's result, so a tick too many or too few shows in both
    // checks.
    if (fired.size() == 5) d.EndDialog(static_cast<intptr_t>(fired.size()));
  };

  EXPECT_EQ(dialog.DoModal(), 5);
  EXPECT_EQ(fired, (std::vector<int64_t>{100, 200, 300, 400, 500}));
}

TEST_F(ModalLoopTest, SetTimerOnARunningIdRestartsIt) {
  std::vector<int64_t> fired;
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) {
    d.ui().SetTimer(d.Window(), 1, 1000);
    d.ui().SetTimer(d.Window(), 2, 300);
  };
  dialog.onTimer = [&](TestDialog& d, int id) {
    d.ui().KillTimer(d.Window(), id);
    // Timer 1 was due at 1000. Setting it again at 300 drops that time and starts a full period,
    // so it fires at 300 + 1000 = 1300.
    if (id == 2) d.ui().SetTimer(d.Window(), 1, 1000);  // restarts timer 1 at 300
    if (id == 1) {
      fired.push_back(clock.Now());
      d.EndDialog(0);
    }
  };
  dialog.DoModal();
  EXPECT_EQ(fired, std::vector<int64_t>{1300});
}

TEST_F(ModalLoopTest, TimersReachTheDisabledOwnerWhileANestedDialogRuns) {
  struct Seen {
    int64_t t;
    bool ownerEnabled;
    size_t depth;
  };
  std::vector<Seen> ownerTicks;
  // Kept separately because the dialog forgets its own handle when its run ends.
  ui::WindowHandle nestedWindow = ui::kNoWindow;
  bool ownerEnabledAfterNested = false;

  TestDialog nested(ui, kAboutBox);
  nested.onInit = [&](TestDialog& d) { nestedWindow = d.Window(); };
  TestDialog owner(ui, kMainDialog);
  owner.onInit = [&](TestDialog& d) {
    d.ui().SetTimer(d.Window(), 1, 100);
    d.ui().SetTimer(d.Window(), 7, 300);
  };
  owner.onTimer = [&](TestDialog& d, int id) {
    if (id == 1) {
      // Must come before the nested run: the inner loop also delivers this dialog's timers, so
      // timer 1 would fire again at 200 and start the nested dialog a second time.
      d.ui().KillTimer(d.Window(), 1);
      nested.DoModal();
      // Read before EndDialog, so it shows that the nested run itself enabled the owner again.
      ownerEnabledAfterNested = ui.IsEnabled(d.Window());
      d.EndDialog(0);
    } else {
      ownerTicks.push_back({clock.Now(), ui.IsEnabled(d.Window()), ui.ModalDepth()});
    }
  };
  // The delay counts from the opening of the about box at 100, which puts Escape at 1100.
  Script({Escape(kAboutBox, 1000)});

  owner.DoModal();

  ASSERT_EQ(ownerTicks.size(), 3u);  // 300, 600, 900 while the about box runs until 1100
  for (size_t i = 0; i < ownerTicks.size(); ++i) {
    EXPECT_EQ(ownerTicks[i].t, 300 * static_cast<int64_t>(i + 1));
    EXPECT_FALSE(ownerTicks[i].ownerEnabled);
    EXPECT_EQ(ownerTicks[i].depth, 2u);
  }
  EXPECT_TRUE(ownerEnabledAfterNested);
  EXPECT_NE(nestedWindow, ui::kNoWindow);
  EXPECT_EQ(ui.Window(nestedWindow), nullptr);  // destroyed with its run
  EXPECT_EQ(clock.Now(), 1100);
}

TEST_F(ModalLoopTest, EndDialogDuringInitialisationEndsRightAfterIt) {
  bool timerRan = false;
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) {
    d.ui().SetTimer(d.Window(), 0, 100);
    // The handler still runs to its end, but the loop never starts: the timer due at 100 is not
    // delivered and the clock stays at 0.
    d.EndDialog(7);
  };
  dialog.onTimer = [&](TestDialog&, int) { timerRan = true; };

  EXPECT_EQ(dialog.DoModal(), 7);
  EXPECT_EQ(dialog.initCalls, 1);
  EXPECT_FALSE(timerRan);
  EXPECT_EQ(clock.Now(), 0);
  EXPECT_TRUE(events.OfKind("dialog").empty());  // never shown
  EXPECT_EQ(dialog.Window(), ui::kNoWindow);
  EXPECT_EQ(ui.ModalDepth(), 0u);
}

TEST_F(ModalLoopTest, UnknownTemplateGivesMinusOneWithoutInitialising) {
  TestDialog dialog(ui, 4242);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.initCalls, 0);
  EXPECT_TRUE(events.All().empty());
}

TEST_F(ModalLoopTest, WaitingForInputThatNeverComesStalls) {
  TestDialog dialog(ui, kMainDialog);
  try {
    dialog.DoModal();
    FAIL() << "the dialog returned without input";
  } catch (const Stalled& stalled) {
    EXPECT_NE(std::string(stalled.what()).find("waits for input the script does not give"),
              std::string::npos);
  }
  // The modal depth has to be unwound when the run ends by an exception as well.
  EXPECT_EQ(ui.ModalDepth(), 0u);
}

TEST_F(ModalLoopTest, AUserStepForAnotherWindowDoesNotKeepTheLoopAlive) {
  // The step waits for an about box that nobody opens, so it must not count as input still to
  // come.
  Script({Escape(kAboutBox)});
  TestDialog dialog(ui, kMainDialog);
  EXPECT_THROW(dialog.DoModal(), Stalled);
}

TEST_F(ModalLoopTest, RunawayTimerStallsAtTheTimeLimit) {
  ui.SetTimeLimit(10'000);
  int ticks = 0;
  TestDialog dialog(ui, kMainDialog);
  dialog.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 100); };
  dialog.onTimer = [&](TestDialog&, int) { ++ticks; };

  EXPECT_THROW(dialog.DoModal(), Stalled);
  // 10,000 / 100 = 100: the tick due exactly at the limit is still delivered, and the next one
  // stalls.
  EXPECT_EQ(ticks, 100);
  EXPECT_LE(clock.Now(), 10'000);
}

TEST_F(ModalLoopTest, EndDialogOnTheOwnerTakesEffectWhenItsLoopResumes) {
  Script({Escape(kAboutBox, 1000)});
  std::vector<std::string> order;
  TestDialog nested(ui, kAboutBox);
  TestDialog owner(ui, kMainDialog);
  owner.onInit = [&](TestDialog& d) {
    d.ui().SetTimer(d.Window(), 1, 100);
    d.ui().SetTimer(d.Window(), 2, 300);
  };
  owner.onTimer = [&](TestDialog& d, int id) {
    // Killed before the nested run, as timer 1 would otherwise fire at 200 inside it and open the
    // nested dialog again.
    d.ui().KillTimer(d.Window(), id);
    if (id == 1) {
      nested.DoModal();
      order.push_back("nested returned at " + std::to_string(clock.Now()));
    } else {
      // Runs at 300 inside the nested loop. The result 3 is only stored; the owner's DoModal
      // cannot return before the nested one does at 1100.
      d.EndDialog(3);
      order.push_back("owner ended at " + std::to_string(clock.Now()));
    }
  };

  EXPECT_EQ(owner.DoModal(), 3);
  EXPECT_EQ(order, (std::vector<std::string>{"owner ended at 300", "nested returned at 1100"}));
}

TEST_F(ModalLoopTest, InputDueWithATimerGoesFirst) {
  Script({Escape(kMainDialog, 1000)});
  bool timerRan = false;
  TestDialog dialog(ui, kMainDialog);
  // Due at 1000 like Escape. Escape is handled first and closes the dialog, so this timer is never
  // delivered.
  dialog.onInit = [&](TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 1000); };
  dialog.onTimer = [&](TestDialog&, int) { timerRan = true; };
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  EXPECT_FALSE(timerRan);
}

}  // namespace
}  // namespace sim::test
