/*
 * Shows the display prompt on simulated monitors and checks how it ends, which touch point it
 * leaves behind and where its window and controls lie. A test sets up displays and scripted user
 * steps, builds a DisplayTable over the platform and a DisplayStore, and calls PromptOnDisplay,
 * which returns once the prompt has ended. GetTouchPoint then gives the press in the prompt's
 * client coordinates, or false if there was none. Checks on the open window are scheduled with At
 * before the call, because afterwards the window is gone.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "loader/display/DisplayTable.h"
#include "loader/display/MonitorId.h"
#include "tests/loader/PelmarRun.h"
#include "tests/loader/PromptPresses.h"

namespace {

using loader::DisplayStore;
using loader::DisplayTable;
using loader::MonitorId;
using testing_support::PelmarRun;

// The primary and a display left of it, as the platform enumerates them.
const std::vector<sim::DisplaySetup> kTwoDisplays = {
    testing_support::Display("\\\\.\\DISPLAY1", {0, 0, 1024, 768}, 1),
    testing_support::Display("\\\\.\\DISPLAY2", {-1024, 0, 0, 768}),
};
// Index into kTwoDisplays, counted from zero, as PromptOnDisplay takes it.
constexpr int32_t kLeftDisplay = 1;
// The prompt's dialog frame: its client area starts this far inside the display.
constexpr int32_t kFrame = 3;

sim::UserStep OnPrompt(sim::UserStep::Action action, int64_t afterMs = 1500) {
  sim::UserStep step;
  step.on = sim::UserStep::On::kPrompt;
  step.after_ms = afterMs;
  step.action = action;
  return step;
}

sim::UserStep Key(sim::UserStep::Key key) {
  sim::UserStep step = OnPrompt(sim::UserStep::Action::kKey);
  step.key = key;
  return step;
}

// Takes desktop coordinates, which may lie outside the display that the prompt covers.
sim::UserStep PressAt(ui::Point desktop) {
  sim::UserStep step = OnPrompt(sim::UserStep::Action::kClickAt);
  step.at = desktop;
  return step;
}

class PromptTest : public testing::Test {
 protected:
  // Fills in the displays and the script before it asks for the computer, and leaves the driver's
  // screens alone, so a test that needs screens sets them before calling this.
  DisplayTable& Table(std::vector<sim::UserStep> user) {
    run.setup.displays = kTwoDisplays;
    run.setup.user = std::move(user);
    table = std::make_unique<DisplayTable>(run.Computer().platform(), store);
    return *table;
  }
  sim::Computer& computer() { return run.Computer(); }

  PelmarRun run;
  DisplayStore store;
  // Declared last so that it is destroyed first, before the store and the run whose platform it
  // was built from.
  std::unique_ptr<DisplayTable> table;
};

TEST_F(PromptTest, NobodyAnsweringTimesOutAfterTheBarFills) {
  DisplayTable& displays = Table({});
  EXPECT_EQ(displays.PromptOnDisplay(0), MonitorId::kTimedOut);
  // 100 ticks of 100 ms fill the bar; the tick after them ends the prompt.
  EXPECT_EQ(computer().clock().Now(), 10100);
  const std::vector<sim::Event> progress = computer().events().OfKind("progress");
  ASSERT_EQ(progress.size(), 100u);
  for (size_t i = 0; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i].pos, static_cast<int32_t>(i + 1));
    EXPECT_EQ(progress[i].t, static_cast<int64_t>(100 * (i + 1)));
  }
  // Arbitrary nonzero values, so the checks below can show that a failed GetTouchPoint leaves its
  // arguments untouched.
  int32_t x = 5;
  int32_t y = 6;
  EXPECT_FALSE(displays.GetTouchPoint(x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  const std::vector<sim::Event> ended = computer().events().OfKind("prompt_end");
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].result, -1);
  EXPECT_EQ(ended[0].point, std::nullopt);
}

TEST_F(PromptTest, KeysEndThePromptWithoutATouchPoint) {
  struct Case {
    sim::UserStep::Key key;
    intptr_t result;
  };
  for (const Case& c : {Case{sim::UserStep::Key::kEscape, MonitorId::kEscaped},
                        Case{sim::UserStep::Key::kEnter, ui::kIdOk}}) {
    // Each case gets its own computer, so the clock starts at zero and the script holds just the
    // one key.
    PelmarRun fresh;
    fresh.setup.displays = kTwoDisplays;
    fresh.setup.user = {Key(c.key)};
    DisplayStore shared;
    DisplayTable displays(fresh.Computer().platform(), shared);
    EXPECT_EQ(displays.PromptOnDisplay(0), c.result);
    // The prompt ended at the moment of the key, long before the timeout at 10100.
    EXPECT_EQ(fresh.Computer().clock().Now(), 1500);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_FALSE(displays.GetTouchPoint(x, y));
  }
}

// Wherever the press is, the prompt holds the capture and gets it in its client coordinates.
TEST_F(PromptTest, APressAnywhereEndsThePromptWithItsClientPoint) {
  struct Case {
    std::string name;
    int32_t display;
    ui::Point desktop;
    ui::Point client;
  };
  // Client point = desktop point - display origin - frame. On the left display, whose origin is
  // -1024, a press at -1000 becomes -1000 + 1024 - 3 = 21. A press left of the covered display
  // gives a negative coordinate, -500 - 3 = -503, and one to the right exceeds the width: 500 +
  // 1024 - 3 = 1521. Neither is clamped to the window.
  const std::vector<Case> cases = {
      {"on the covered display", 0, {300, 200}, {300 - kFrame, 200 - kFrame}},
      {"on the left display, covered", kLeftDisplay, {-1000, 10}, {24 - kFrame, 10 - kFrame}},
      {"left of the covered display", 0, {-500, 100}, {-500 - kFrame, 100 - kFrame}},
      {"right of the covered display", kLeftDisplay, {500, 700}, {1524 - kFrame, 700 - kFrame}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PelmarRun fresh;
    fresh.setup.displays = kTwoDisplays;
    fresh.setup.user = {PressAt(c.desktop)};
    DisplayStore shared;
    DisplayTable displays(fresh.Computer().platform(), shared);
    EXPECT_EQ(displays.PromptOnDisplay(c.display), MonitorId::kPressed);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(displays.GetTouchPoint(x, y));
    EXPECT_EQ((ui::Point{x, y}), c.client);
    const std::vector<sim::Event> shown = fresh.Computer().events().OfKind("prompt");
    const std::vector<sim::Event> ended = fresh.Computer().events().OfKind("prompt_end");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(shown[0].display, c.display);
    EXPECT_EQ(ended[0].display, c.display);
    EXPECT_EQ(ended[0].result, 0);
    EXPECT_EQ(ended[0].point, c.client);
  }
}

// The presses the real prompt is checked with under Wine, on the same three monitors.
TEST(PromptPresses, GiveTheSamePointsAsOnTheRealPlatform) {
  for (const testing_support::PromptPress& c : testing_support::PromptPresses()) {
    SCOPED_TRACE(c.name);
    PelmarRun run;
    // The monitors are appended one by one below, so whatever setup starts with has to go first or
    // the indexes in c.covered would be shifted.
    run.setup.displays.clear();
    for (size_t i = 0; i < testing_support::kThreeMonitors.size(); ++i) {
      const ui::Rect& r = testing_support::kThreeMonitors[i];
      // Names count from 1 while indexes count from 0. Only the first monitor gets the flag 1 that
      // the primary has in kTwoDisplays.
      run.setup.displays.push_back(
          testing_support::Display("\\\\.\\DISPLAY" + std::to_string(i + 1), r, i == 0 ? 1 : 0));
    }
    run.setup.user = {PressAt(c.desktop)};
    DisplayStore store;
    DisplayTable displays(run.Computer().platform(), store);
    EXPECT_EQ(displays.PromptOnDisplay(c.covered), MonitorId::kPressed);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_TRUE(displays.GetTouchPoint(x, y));
    EXPECT_EQ((ui::Point{x, y}), c.client);
  }
}

TEST_F(PromptTest, CoversItsDisplayWithTheTextAtOneThirdAndTheBarAtTwoThirds) {
  DisplayTable& displays = Table({});
  sim::SimUi& ui = computer().ui();
  bool probed = false;
  // At 50 ms the prompt is open but its first tick, at 100 ms, has not come, so the bar can still
  // be checked at 0.
  ui.At(50, [&] {
    // Set before the assertions, because a failed ASSERT leaves only this callback. The check
    // after the prompt shows that the callback ran at all.
    probed = true;
    const ui::WindowHandle prompt = ui.FindDialog(IDD_MONITOR_ID);
    ASSERT_NE(prompt, ui::kNoWindow);
    EXPECT_EQ(ui.WindowRect(prompt), (ui::Rect{-1024, 0, 0, 768}));
    EXPECT_EQ(ui.Capture(), prompt);
    EXPECT_EQ(ui.Focus(), prompt);
    // ControlRect answers in desktop coordinates, so the client origin is subtracted before
    // comparing with the layout formula.
    const ui::Point origin = ui.Window(prompt)->ClientOrigin();
    // Each term divided on its own, truncating: 1024 / 2 - w / 2 across, 768 / 3 - h / 2 and
    // 2 * 768 / 3 - h / 2 down, in client coordinates.
    const ui::Rect text = ui.ControlRect(prompt, IDC_PROMPT_TEXT);
    // With the template's size the text is 274 by 73 pixels, so it starts at 512 - 137 = 375
    // across and 256 - 36 = 220 down.
    const int32_t textWidth = text.right - text.left;
    const int32_t textHeight = text.bottom - text.top;
    EXPECT_EQ(text.left - origin.x, 512 - textWidth / 2);
    EXPECT_EQ(text.top - origin.y, 256 - textHeight / 2);
    const ui::Rect bar = ui.ControlRect(prompt, IDC_PROMPT_PROGRESS);
    EXPECT_EQ(bar.left - origin.x, 512 - (bar.right - bar.left) / 2);
    EXPECT_EQ(bar.top - origin.y, 512 - (bar.bottom - bar.top) / 2);
    // The template's sizes are kept.
    EXPECT_EQ(textWidth, 183 * 6 / 4);
    EXPECT_EQ(textHeight, 45 * 13 / 8);
    EXPECT_EQ(ui.ProgressPos(prompt, IDC_PROMPT_PROGRESS), 0);
  });
  displays.PromptOnDisplay(kLeftDisplay);
  EXPECT_TRUE(probed);
  EXPECT_EQ(ui.Capture(), ui::kNoWindow);  // released with the window
}

// Windows suggests a rectangle scaled for the new DPI; the prompt keeps covering its display.
TEST_F(PromptTest, TheDpiChangingKeepsThePromptOnItsDisplay) {
  const ui::Rect suggestions[] = {
      {-1024, 0, 512, 1152},  // 150 %
      {-1024, 0, -256, 576},  // 75 %
      {0, 0, 1024, 768},      // onto the next display
  };
  DisplayTable& displays = Table({});
  sim::SimUi& ui = computer().ui();
  size_t probed = 0;
  for (size_t i = 0; i < std::size(suggestions); ++i) {
    // The probes run at 50, 51 and 52 ms against the same open prompt, all before its first tick.
    // The rectangle is copied into the callback because i is gone by the time it runs.
    ui.At(50 + static_cast<int64_t>(i), [&ui, &probed, suggested = suggestions[i]] {
      ++probed;
      const ui::WindowHandle prompt = ui.FindDialog(IDD_MONITOR_ID);
      ASSERT_NE(prompt, ui::kNoWindow);
      ui.ChangeDpi(prompt, suggested);
      EXPECT_EQ(ui.WindowRect(prompt), (ui::Rect{-1024, 0, 0, 768}));
    });
  }
  displays.PromptOnDisplay(kLeftDisplay);
  EXPECT_EQ(probed, std::size(suggestions));
}

TEST_F(PromptTest, AnIndexOutsideTheTableShowsNothingAndKeepsTheLastTouch) {
  DisplayTable& displays = Table({PressAt({10, 20})});
  ASSERT_EQ(displays.PromptOnDisplay(0), MonitorId::kPressed);
  // With two displays, 2 is the first index past the end and -1 lies just below the start.
  for (int32_t index : {2, -1}) {
    EXPECT_EQ(displays.PromptOnDisplay(index), DisplayTable::kNoSuchDisplay);
  }
  // Only the first, valid call opened a prompt. A refused index returns before the stored touch is
  // cleared, so the point from that call, (7, 17), must still be readable.
  EXPECT_EQ(computer().events().OfKind("prompt").size(), 1u);
  int32_t x = 0;
  int32_t y = 0;
  ASSERT_TRUE(displays.GetTouchPoint(x, y));
  EXPECT_EQ((ui::Point{x, y}), (ui::Point{10 - kFrame, 20 - kFrame}));
}

TEST_F(PromptTest, ANewPromptForgetsTheLastTouch) {
  // Each prompt uses up one step: the first is pressed, the second escaped. Unlike a refused
  // index, a prompt that is really shown drops the earlier point even when it ends without a
  // press.
  DisplayTable& displays = Table({PressAt({10, 20}), Key(sim::UserStep::Key::kEscape)});
  ASSERT_EQ(displays.PromptOnDisplay(0), MonitorId::kPressed);
  ASSERT_EQ(displays.PromptOnDisplay(0), MonitorId::kEscaped);
  int32_t x = 0;
  int32_t y = 0;
  EXPECT_FALSE(displays.GetTouchPoint(x, y));
}

// A touch lands where the screen's current boundary puts it, so a screen whose boundary spans
// the left display presses there.
TEST_F(PromptTest, ATouchPressesInsideTheScreensBoundary) {
  sim::ScreenSetup screen = testing_support::UsbScreen15();
  screen.boundary = halvo::Boundary{-1, -1024, 767, 0, {0, 0}, 2};  // MaxX, MinX, MaxY, MinY
  screen.mounted_on = kLeftDisplay;
  run.setup.driver.screens = {testing_support::UsbScreen15(), screen};
  // Names no screen: the touch goes to whichever screen is mounted on the display the prompt
  // covers, here the second one, and lands at its centre.
  sim::UserStep mounted = OnPrompt(sim::UserStep::Action::kTouch);
  mounted.touch_mounted = true;
  sim::UserStep corner = OnPrompt(sim::UserStep::Action::kTouch);
  // Picks the second screen by its index, whatever display is covered. A u of 0 is the left edge,
  // -1024, and a v of 1 the bottom edge, 767.
  corner.touch_screen = 1;
  corner.touch_u = 0;
  corner.touch_v = 1;
  sim::UserStep nobody = OnPrompt(sim::UserStep::Action::kTouch);
  nobody.touch_mounted = true;  // no screen is mounted on the primary
  DisplayTable& displays = Table({mounted, corner, nobody});

  int32_t x = 0;
  int32_t y = 0;
  ASSERT_EQ(displays.PromptOnDisplay(kLeftDisplay), MonitorId::kPressed);
  ASSERT_TRUE(displays.GetTouchPoint(x, y));
  // The centre: -1024 + 0.5 * 1023 = -512.5 and 383.5, cut toward zero.
  EXPECT_EQ((ui::Point{x, y}), (ui::Point{-512 + 1024 - kFrame, 383 - kFrame}));

  // The prompt covers the primary, but the touch still lands on the left display. The primary's
  // origin is 0, so only the frame is taken off: -1024 - 3 = -1027 and 767 - 3 = 764.
  ASSERT_EQ(displays.PromptOnDisplay(0), MonitorId::kPressed);
  ASSERT_TRUE(displays.GetTouchPoint(x, y));
  EXPECT_EQ((ui::Point{x, y}), (ui::Point{-1024 - kFrame, 767 - kFrame}));

  // The third touch finds no screen and so presses nothing, leaving the prompt to run into its
  // timeout. The attempt is still recorded as a user event, which is why three are expected.
  EXPECT_EQ(displays.PromptOnDisplay(0), MonitorId::kTimedOut);
  const std::vector<sim::Event> acts = computer().events().OfKind("user");
  ASSERT_EQ(acts.size(), 3u);
  EXPECT_EQ(acts[2].text, "touches no screen");
}

}  // namespace
