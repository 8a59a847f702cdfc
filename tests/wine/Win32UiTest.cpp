// The Win32 dialog layer on the real window system, with dialogs from Pelmar's own templates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/resources/resource.h"
#include "platform/win32/Win32Ui.h"
#include "platform/win32/WindowsHeaders.h"
#include "sim/ProgressBarModel.h"
#include "tests/loader/DropDownSequence.h"
#include "tests/wine/ScriptedDialog.h"

namespace wine_tests {
namespace {

constexpr int kEndTimer = 1;
constexpr uint32_t kShortly = 20;
// Differs from the IDOK and IDCANCEL results, so a run ended by the timer can be told from one
// that a command closed.
constexpr intptr_t kEndedByTimer = 77;

HWND Hwnd(ui::WindowHandle window) { return reinterpret_cast<HWND>(window); }

// GetWindowTextA returns the number of characters copied without the terminator, so the resize
// leaves just the text. Captions beyond 255 characters are cut, and a window without text gives an
// empty string.
std::string WindowText(HWND window) {
  std::string text(256, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), 256)));
  return text;
}

// Looks at the window's own style bit. IsWindowVisible would also require every parent to be
// visible.
bool HasVisibleStyle(HWND window) {
  return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

class Win32UiTest : public ::testing::Test {
 protected:
  // Registers the progress bar's window class. A dialog template holding a control of an
  // unregistered class can't be created, and the main dialog has a progress bar.
  void SetUp() override {
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
  }

  // A dialog that ends with `result` a moment after it starts.
  ScriptedDialog& EndingSoon(ScriptedDialog& dialog, intptr_t result) {
    // Both onInit and onTimer are replaced here. A test that needs its own onInit must keep this
    // one and call it, or the timer is never started and nothing ends the dialog.
    dialog.onInit = [](ScriptedDialog& d) {
      d.Ui().SetTimer(d.Window(), kEndTimer, kShortly);
      return true;
    };
    // `result` is captured by value because the handler runs long after this call has returned.
    dialog.onTimer = [result](ScriptedDialog& d, int id) {
      if (id == kEndTimer) d.End(result);
    };
    return dialog;
  }

  platform::Win32Ui ui_;
};

TEST_F(Win32UiTest, InitialisesTheTemplatesWindowAndReturnsTheEndResult) {
  // -1 is also what a missing template gives, so here it must come through as an ordinary end
  // result.
  for (intptr_t result : {intptr_t{0}, intptr_t{1}, intptr_t{-1}, intptr_t{42}}) {
    SCOPED_TRACE(result);
    ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
    HWND seen = nullptr;
    std::string caption;
    // A value that is no real owner. Had it started as null, the owner check would pass even if
    // onInit never ran.
    HWND owner = HWND_BROADCAST;
    EndingSoon(dialog, result);
    // Taken before onInit is replaced, so that the new handler can finish with the one that starts
    // the timer.
    auto end = dialog.onInit;
    dialog.onInit = [&](ScriptedDialog& d) {
      seen = Hwnd(d.Window());
      caption = WindowText(seen);
      owner = GetWindow(seen, GW_OWNER);
      return end(d);
    };

    EXPECT_EQ(dialog.DoModal(), result);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(caption, "Norvik Optimized Configuration Loader");
    EXPECT_EQ(owner, nullptr) << "a dialog with none running around it has no owner";
    EXPECT_FALSE(IsWindow(seen)) << "the window is gone after the run";
    EXPECT_EQ(dialog.Window(), ui::kNoWindow);
  }
}

// The timer is started before End, so one is pending when the dialog is told to end, yet it must
// not be delivered. The result 7 has to survive although the handler returns false.
// `visibleAtInit` starts as true, so a handler that never ran would fail the test.
TEST_F(Win32UiTest, EndDialogDuringInitialisationEndsBeforeAnyTimer) {
  ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
  int timers = 0;
  bool visibleAtInit = true;
  dialog.onInit = [&](ScriptedDialog& d) {
    visibleAtInit = IsWindowVisible(Hwnd(d.Window())) != FALSE;
    d.Ui().SetTimer(d.Window(), kEndTimer, 1);
    d.End(7);
    return false;
  };
  dialog.onTimer = [&](ScriptedDialog&, int) { ++timers; };

  EXPECT_EQ(dialog.DoModal(), 7);
  EXPECT_EQ(timers, 0);
  EXPECT_FALSE(visibleAtInit) << "a dialog is shown only after its initialisation";
}

TEST_F(Win32UiTest, RunModalOfAMissingTemplateGivesMinusOne) {
  ScriptedDialog dialog(ui_, 4321);
  bool initialised = false;
  // The assignment is meant: it records the call and makes the handler return true.
  dialog.onInit = [&](ScriptedDialog&) { return initialised = true; };
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_FALSE(initialised);
}

// The outer dialog opens the inner one from a timer, as Pelmar's load opens its prompts.
class NestedDialogTest : public Win32UiTest {
 protected:
  static constexpr int kOpenTimer = 2;

  // Window timers repeat, and the inner dialog's message loop also serves the outer window. The
  // timer is therefore killed before `run`, or it would fire again while the inner dialog is up
  // and open it a second time. `run` is copied into the handler, since the caller's function
  // object may be a temporary.
  void OpenInnerFromTimer(const std::function<void(ScriptedDialog&)>& run) {
    outer_.onInit = [](ScriptedDialog& d) {
      d.Ui().SetTimer(d.Window(), kOpenTimer, kShortly);
      return true;
    };
    outer_.onTimer = [run](ScriptedDialog& d, int id) {
      if (id != kOpenTimer) return;
      d.Ui().KillTimer(d.Window(), kOpenTimer);
      run(d);
    };
  }

  // Both dialogs use ui_, which the base fixture builds before them and destroys after them.
  ScriptedDialog outer_{ui_, IDD_PELMAR_DIALOG};
  ScriptedDialog inner_{ui_, IDD_ABOUTBOX};
};

// The outer timer calls DoModal on the inner dialog, whose own timer ends it with 5; control then
// returns into the outer handler, which ends the outer dialog. Each flag starts as the opposite of
// what is expected, so a handler that was skipped shows up as a failure.
TEST_F(NestedDialogTest, TheRunningDialogOwnsTheNewOneAndIsDisabledWhileItRuns) {
  HWND innerOwner = nullptr;
  bool ownerEnabledBefore = false;
  bool ownerEnabledDuring = true;
  bool ownerEnabledAfter = false;
  HWND outerWindow = nullptr;
  intptr_t innerResult = 0;
  EndingSoon(inner_, 5);
  auto endInner = inner_.onInit;
  inner_.onInit = [&](ScriptedDialog& d) {
    innerOwner = GetWindow(Hwnd(d.Window()), GW_OWNER);
    // Sampled while the inner dialog initialises, so its owner must already be disabled by then.
    ownerEnabledDuring = IsWindowEnabled(Hwnd(outer_.Window())) != FALSE;
    return endInner(d);
  };
  OpenInnerFromTimer([&](ScriptedDialog& d) {
    outerWindow = Hwnd(d.Window());
    ownerEnabledBefore = IsWindowEnabled(Hwnd(d.Window())) != FALSE;
    // Blocks inside the outer timer handler until the inner dialog has ended, so the next line
    // sees the owner's state after the run.
    innerResult = inner_.DoModal();
    ownerEnabledAfter = IsWindowEnabled(Hwnd(d.Window())) != FALSE;
    d.End(kEndedByTimer);
  });

  EXPECT_EQ(outer_.DoModal(), kEndedByTimer);
  EXPECT_EQ(innerResult, 5);
  EXPECT_TRUE(ownerEnabledBefore);
  EXPECT_FALSE(ownerEnabledDuring);
  EXPECT_TRUE(ownerEnabledAfter);
  EXPECT_NE(outerWindow, nullptr);
  EXPECT_EQ(innerOwner, outerWindow);
}

// The inner dialog gets no handlers here, so it depends on the outer one to end it. Only ticks
// that arrive while the inner window exists and the outer one is disabled are counted.
TEST_F(NestedDialogTest, TimersReachTheDisabledOwnerWhileTheInnerDialogRuns) {
  constexpr int kOwnerTimer = 3;
  constexpr int kTicksWanted = 3;
  int ticksWhileDisabled = 0;
  intptr_t innerResult = 0;
  outer_.onInit = [](ScriptedDialog& d) {
    d.Ui().SetTimer(d.Window(), kOpenTimer, kShortly);
    return true;
  };
  outer_.onTimer = [&](ScriptedDialog& d, int id) {
    if (id == kOpenTimer) {
      d.Ui().KillTimer(d.Window(), kOpenTimer);
      // Has to start before DoModal, which doesn't return until this timer's handler has ended the
      // inner dialog.
      d.Ui().SetTimer(d.Window(), kOwnerTimer, kShortly);
      innerResult = inner_.DoModal();
      d.End(kEndedByTimer);
    } else if (id == kOwnerTimer && inner_.Window() != ui::kNoWindow &&
               !IsWindowEnabled(Hwnd(d.Window()))) {
      // Counts 1, 2 and 3, and the third tick ends the inner dialog with 9. A further counted tick
      // would make 4 and fail the last expectation.
      if (++ticksWhileDisabled == kTicksWanted) d.Ui().EndDialog(inner_.Window(), 9);
    }
  };

  EXPECT_EQ(outer_.DoModal(), kEndedByTimer);
  EXPECT_EQ(innerResult, 9) << "only the owner's timer ends the inner dialog";
  EXPECT_EQ(ticksWhileDisabled, kTicksWanted);
}

// The first timer is due after 10 ms and the second ends the run after 300 ms. A timer that
// survived KillTimer would have time to fire repeatedly, and `fired` would exceed 1.
TEST_F(Win32UiTest, ATimerKilledInItsHandlerFiresOnce) {
  constexpr int kOnceTimer = 4;
  constexpr uint32_t kWatch = 300;
  int fired = 0;
  ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
  dialog.onInit = [](ScriptedDialog& d) {
    d.Ui().SetTimer(d.Window(), kOnceTimer, 10);
    d.Ui().SetTimer(d.Window(), kEndTimer, kWatch);
    return true;
  };
  dialog.onTimer = [&](ScriptedDialog& d, int id) {
    if (id == kOnceTimer) {
      d.Ui().KillTimer(d.Window(), kOnceTimer);
      ++fired;
    } else if (id == kEndTimer) {
      d.End(kEndedByTimer);
    }
  };

  EXPECT_EQ(dialog.DoModal(), kEndedByTimer);
  EXPECT_EQ(fired, 1);
}

// Zero must not be taken for "no timer". No other timer is set, so the run ends only when id 0
// reaches the handler.
TEST_F(Win32UiTest, TimerIdZeroIsARealTimer) {
  ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
  dialog.onInit = [](ScriptedDialog& d) {
    d.Ui().SetTimer(d.Window(), 0, kShortly);
    return true;
  };
  dialog.onTimer = [](ScriptedDialog& d, int id) {
    if (id == 0) d.End(kEndedByTimer);
  };
  EXPECT_EQ(dialog.DoModal(), kEndedByTimer);
}

// A command to post, what the handler answers, and the DoModal result that answer should lead to.
struct SystemCommandCase {
  uint32_t command;
  bool handled;
  intptr_t result;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SystemCommandTest : public Win32UiTest,
                          public ::testing::WithParamInterface<SystemCommandCase> {};

// The about box has a system menu, so an unhandled SC_CLOSE closes it the default way (Cancel).
TEST_P(SystemCommandTest, ReachesTheDialogAndFallsToTheDefaultWhenUnhandled) {
  const SystemCommandCase& c = GetParam();
  std::vector<uint32_t> seen;
  ScriptedDialog dialog(ui_, IDD_ABOUTBOX);
  EndingSoon(dialog, kEndedByTimer);
  auto end = dialog.onInit;
  dialog.onInit = [&](ScriptedDialog& d) {
    // Posted, not sent, so the command waits in the queue until initialisation is over and the
    // dialog's loop runs. Posted messages are taken before timer messages, so it is handled before
    // the end timer can close the dialog.
    PostMessageA(Hwnd(d.Window()), WM_SYSCOMMAND, c.command, 0);
    return end(d);
  };
  dialog.onSystemCommand = [&](ScriptedDialog&, uint32_t command) {
    seen.push_back(command);
    return c.handled;
  };

  EXPECT_EQ(dialog.DoModal(), c.result);
  // The whole list is compared: the command must arrive once, unchanged, and with no other beside
  // it.
  EXPECT_EQ(seen, std::vector<uint32_t>{c.command});
}

// SC_CLOSE appears with both answers. When handled, the dialog stays open until the timer ends it
// with 77; when unhandled, the default closes it with kIdCancel before the timer can.
INSTANTIATE_TEST_SUITE_P(Routing, SystemCommandTest,
                         ::testing::Values(SystemCommandCase{16, true, kEndedByTimer},
                                           SystemCommandCase{SC_CLOSE, true, kEndedByTimer},
                                           SystemCommandCase{SC_CLOSE, false, ui::kIdCancel}));

// One WM_COMMAND message and what should come of it: the ids passed to onButton and the DoModal
// result. `fromControl` decides whether the message carries the control's window.
struct CommandCase {
  const char* name;
  WORD id;
  WORD notification;
  bool fromControl;
  std::vector<int> buttons;
  intptr_t result;
};

class CommandTest : public Win32UiTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, ClicksMenusAndAcceleratorsAreCommandsOtherNotificationsAreNot) {
  const CommandCase& c = GetParam();
  std::vector<int> buttons;
  ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
  EndingSoon(dialog, kEndedByTimer);
  auto end = dialog.onInit;
  dialog.onInit = [&](ScriptedDialog& d) {
    HWND window = Hwnd(d.Window());
    // Controls put their window handle in lParam, while menus and accelerators leave it 0. That
    // separates an accelerator, whose notification code is 1, from a control's notification with
    // the same code.
    LPARAM control = c.fromControl ? reinterpret_cast<LPARAM>(GetDlgItem(window, c.id)) : 0;
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(c.id, c.notification), control);
    return end(d);
  };
  dialog.onButton = [&](ScriptedDialog&, int id) { buttons.push_back(id); };

  EXPECT_EQ(dialog.DoModal(), c.result);
  EXPECT_EQ(buttons, c.buttons);
}

// ButtonFocus uses the same control as ButtonClick, but its code isn't a click, so no button is
// reported and the timer ends the run with 77. Enter and Escape end the dialog with their own ids
// and never reach onButton.
INSTANTIATE_TEST_SUITE_P(
    Routing, CommandTest,
    ::testing::Values(
        CommandCase{"ButtonClick", IDC_LOAD_BUTTON, BN_CLICKED, true, {IDC_LOAD_BUTTON}, 77},
        CommandCase{"Menu", IDC_ALIGNMENT_BUTTON, 0, false, {IDC_ALIGNMENT_BUTTON}, 77},
        CommandCase{"Accelerator", IDC_ENVIRONMENT_BUTTON, 1, false, {IDC_ENVIRONMENT_BUTTON}, 77},
        CommandCase{"ButtonFocus", IDC_LOAD_BUTTON, BN_SETFOCUS, true, {}, 77},
        CommandCase{"Enter", IDOK, BN_CLICKED, false, {}, ui::kIdOk},
        CommandCase{"Escape", IDCANCEL, BN_CLICKED, false, {}, ui::kIdCancel}),
    [](const ::testing::TestParamInfo<CommandCase>& param) { return param.param.name; });

struct MouseCase {
  UINT message;
  ui::Point point;
};

class MouseDownTest : public Win32UiTest, public ::testing::WithParamInterface<MouseCase> {};

// Each case posts one button message and ends the dialog from onMouseDown. No timer is set, so the
// run returns only if the message gets there.
TEST_P(MouseDownTest, EveryButtonGivesItsSignedClientPoint) {
  const MouseCase& c = GetParam();
  std::vector<ui::Point> seen;
  ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
  dialog.onInit = [&](ScriptedDialog& d) {
    // The two coordinates travel as 16-bit words and must be sign-extended when unpacked: -1024 is
    // sent as 0xFC00 and would otherwise come back as 64512.
    PostMessageA(Hwnd(d.Window()), c.message, 0,
                 MAKELPARAM(static_cast<WORD>(c.point.x), static_cast<WORD>(c.point.y)));
    return true;
  };
  dialog.onMouseDown = [&](ScriptedDialog& d, ui::Point client) {
    seen.push_back(client);
    d.End(0);
  };

  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(seen, std::vector<ui::Point>{c.point});
}

// Negative values appear in x and in y, and the last case takes both ends of the 16-bit range.
INSTANTIATE_TEST_SUITE_P(Buttons, MouseDownTest,
                         ::testing::Values(MouseCase{WM_LBUTTONDOWN, {12, 34}},
                                           MouseCase{WM_MBUTTONDOWN, {-1024, 5}},
                                           MouseCase{WM_RBUTTONDOWN, {300, -7}},
                                           MouseCase{WM_LBUTTONDOWN, {-32768, 32767}}));

// All the calls happen during initialisation, which then ends the dialog. The results are kept in
// locals and checked after the run, when the window no longer exists.
TEST_F(Win32UiTest, ControlsTextPlacementAndSystemMenu) {
  bool hiddenBefore = false;
  bool shownAfter = false;
  std::string caption;
  ui::Rect client{};
  RECT clientSeen{};
  RECT placed{};
  RECT before{};
  bool mainHasMenu = true;
  ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
  dialog.onInit = [&](ScriptedDialog& d) {
    HWND window = Hwnd(d.Window());
    // The dialog itself is not shown yet, so the control's own style tells.
    hiddenBefore = !HasVisibleStyle(GetDlgItem(window, IDC_LOAD_BUTTON));
    ui_.ShowControl(d.Window(), IDC_LOAD_BUTTON);
    shownAfter = HasVisibleStyle(GetDlgItem(window, IDC_LOAD_BUTTON));
    ui_.SetWindowText(d.Window(), "Another caption");
    caption = WindowText(window);
    client = ui_.ClientRect(d.Window());
    GetClientRect(window, &clientSeen);
    // Taken before the move, so that width and height can be compared across it.
    GetWindowRect(window, &before);
    ui_.MoveToTop(d.Window(), {37, 41});
    GetWindowRect(window, &placed);
    mainHasMenu = ui_.HasSystemMenu(d.Window());
    d.End(0);
    return false;
  };

  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_TRUE(hiddenBefore);
  EXPECT_TRUE(shownAfter);
  EXPECT_EQ(caption, "Another caption");
  // A client rectangle starts at 0, 0, so right and bottom are its width and height. The two
  // checks that follow keep a pair of empty rectangles from passing.
  EXPECT_EQ(client, (ui::Rect{0, 0, clientSeen.right, clientSeen.bottom}));
  EXPECT_GT(client.right, 0);
  EXPECT_GT(client.bottom, 0);
  EXPECT_EQ(placed.left, 37);
  EXPECT_EQ(placed.top, 41);
  EXPECT_EQ(placed.right - placed.left, before.right - before.left) << "the size stays";
  EXPECT_EQ(placed.bottom - placed.top, before.bottom - before.top);
  EXPECT_FALSE(mainHasMenu) << "the main dialog's template has no WS_SYSMENU";
}

TEST_F(Win32UiTest, SystemMenuItemsAreAppendedAfterASeparator) {
  // The system uses the low four bits of a WM_SYSCOMMAND value itself, so a program's own id has
  // to leave them zero. 16 is 0x10.
  constexpr uint32_t kAboutCommand = 16;
  bool hasMenu = false;
  int added = 0;
  std::string itemText(64, '\0');
  UINT separatorState = 0;
  ScriptedDialog dialog(ui_, IDD_ABOUTBOX);
  dialog.onInit = [&](ScriptedDialog& d) {
    hasMenu = ui_.HasSystemMenu(d.Window());
    // FALSE gives the window's own copy of the menu, the one that items are appended to. TRUE
    // would reset it to the default.
    HMENU menu = GetSystemMenu(Hwnd(d.Window()), FALSE);
    // Positions count from zero, so the old item count is also the position of the first appended
    // item, the separator.
    const int count = GetMenuItemCount(menu);
    ui_.AppendSystemMenuSeparator(d.Window());
    ui_.AppendSystemMenuItem(d.Window(), kAboutCommand, ui_.LoadString(IDS_ABOUTBOX));
    added = GetMenuItemCount(menu) - count;
    separatorState = GetMenuState(menu, static_cast<UINT>(count), MF_BYPOSITION);
    // Looked up by command id, which shows that the item carries the id it was given and not just
    // the text. The returned length excludes the terminator.
    itemText.resize(static_cast<size_t>(GetMenuStringA(
        menu, kAboutCommand, itemText.data(), static_cast<int>(itemText.size()), MF_BYCOMMAND)));
    d.End(0);
    return false;
  };

  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_TRUE(hasMenu);
  EXPECT_EQ(added, 2);
  EXPECT_TRUE(separatorState & MF_SEPARATOR);
  EXPECT_EQ(itemText, "&About Norvik Pelmar...");
}

TEST_F(Win32UiTest, LoadStringGivesTheResourceOrNothing) {
  EXPECT_EQ(ui_.LoadString(IDS_ABOUTBOX), "&About Norvik Pelmar...");
  EXPECT_EQ(ui_.LoadString(4321), "");
}

// The first timer opens the box, and ShowMessageBox blocks inside that handler. Ticks of the
// second timer still reach the dialog; they find the box, record its owner and style and press OK.
// ShowMessageBox then returns and the dialog ends.
TEST_F(Win32UiTest, MessageBoxIsOwnedTopmostAndGivesThePressedButton) {
  constexpr char kCaption[] = "Wine test box";
  constexpr int kFindTimer = 5;
  HWND box = nullptr;
  HWND boxOwner = nullptr;
  LONG_PTR boxExStyle = 0;
  int pressed = 0;
  ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
  dialog.onInit = [&](ScriptedDialog& d) {
    d.Ui().SetTimer(d.Window(), kFindTimer, kShortly);
    return true;
  };
  // The owner is disabled while the box runs, but its timers still come.
  dialog.onTimer = [&](ScriptedDialog& d, int id) {
    if (id == kFindTimer && pressed == 0 && box == nullptr) {
      d.Ui().KillTimer(d.Window(), kFindTimer);
      // Started before the box opens, because this handler is stuck in ShowMessageBox until a tick
      // of this timer closes it. Here kEndTimer searches for the box and doesn't end the dialog
      // itself.
      d.Ui().SetTimer(d.Window(), kEndTimer, kShortly);
      pressed =
          d.Ui().ShowMessageBox(d.Window(), "Text", kCaption, {ui::MessageBoxIcon::kError, true});
      d.End(kEndedByTimer);
    } else if (id == kEndTimer && box == nullptr) {
      // "#32770" is the system's window class for dialogs, message boxes included. The caption
      // tells this box from the test's own dialog, which has the same class.
      box = FindWindowA("#32770", kCaption);
      // The box may not be up yet. The timer repeats, so the next tick looks again.
      if (box == nullptr) return;
      boxOwner = GetWindow(box, GW_OWNER);
      boxExStyle = GetWindowLongPtrA(box, GWL_EXSTYLE);
      // Posted as the OK button's click would be, so this handler returns before the box closes.
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
  };

  EXPECT_EQ(dialog.DoModal(), kEndedByTimer);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(pressed, IDOK);
  EXPECT_NE(boxOwner, nullptr);
  EXPECT_TRUE(boxExStyle & WS_EX_TOPMOST);
}

// Each step of a case, in order; the real control and the model must agree after every one.
struct ProgressStep {
  enum Kind { kSetPos, kSetStep, kStepIt } kind;
  int32_t value;
};

struct ProgressCase {
  const char* name;
  std::vector<ProgressStep> steps;
};

// These three let a case below read as a script of calls. StepIt takes no value, so its 0 is
// ignored.
ProgressStep Pos(int32_t value) { return {ProgressStep::kSetPos, value}; }
ProgressStep Step(int32_t value) { return {ProgressStep::kSetStep, value}; }
ProgressStep StepIt() { return {ProgressStep::kStepIt, 0}; }

class ProgressBarTest : public Win32UiTest, public ::testing::WithParamInterface<ProgressCase> {};

// Every step goes to the real control through ui_ and to the model, and both positions are
// recorded after each one. A difference in the middle of a sequence is therefore seen even if the
// two agree again at the end.
TEST_P(ProgressBarTest, TheRealControlMovesAsTheModelDoes) {
  std::vector<int32_t> real;
  std::vector<int32_t> modelled;
  PBRANGE range{};
  sim::ProgressBarModel model;
  ScriptedDialog dialog(ui_, IDD_PELMAR_DIALOG);
  dialog.onInit = [&](ScriptedDialog& d) {
    HWND bar = GetDlgItem(Hwnd(d.Window()), IDC_LOAD_PROGRESS);
    // Read before any step, so the model's initial limits are compared with the control's
    // untouched range. TRUE only selects which limit the message returns; the structure receives
    // both.
    SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    for (const ProgressStep& step : GetParam().steps) {
      switch (step.kind) {
        case ProgressStep::kSetPos:
          ui_.SetProgressPos(d.Window(), IDC_LOAD_PROGRESS, step.value);
          model.SetPos(step.value);
          break;
        case ProgressStep::kSetStep:
          ui_.SetProgressStep(d.Window(), IDC_LOAD_PROGRESS, step.value);
          model.SetStep(step.value);
          break;
        case ProgressStep::kStepIt:
          ui_.StepProgress(d.Window(), IDC_LOAD_PROGRESS);
          model.StepIt();
          break;
      }
      real.push_back(static_cast<int32_t>(SendMessageA(bar, PBM_GETPOS, 0, 0)));
      modelled.push_back(model.Pos());
    }
    d.End(0);
    return false;
  };

  ASSERT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(range.iLow, sim::ProgressBarModel::kInitialMin);
  EXPECT_EQ(range.iHigh, sim::ProgressBarModel::kInitialMax);
  EXPECT_EQ(real, modelled);
  // Two empty lists would also be equal, so this makes sure that every step was recorded.
  EXPECT_EQ(real.size(), GetParam().steps.size());
}

// No positions are listed, because the model supplies them. OneScreenToTheEnd asks for 10 + 80 =
// 90 and then 170; NegativeStep asks for 10 - 20 = -10 at its first step. What happens beyond a
// limit is whatever the control and the model agree on.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ProgressBarTest,
    ::testing::Values(
        ProgressCase{"DefaultStepIsTen", {StepIt(), StepIt(), StepIt()}},
        ProgressCase{"ThreeScreens", {Pos(10), Step(26), StepIt(), StepIt(), StepIt()}},
        ProgressCase{"OneScreenToTheEnd", {Pos(10), Step(80), StepIt(), StepIt()}},
        ProgressCase{"PastTheEndWraps", {Pos(90), Step(20), StepIt(), StepIt()}},
        ProgressCase{"FromTheEnd", {Pos(100), StepIt(), StepIt()}},
        ProgressCase{"NegativeStep", {Pos(10), Step(-20), StepIt(), StepIt(), StepIt()}},
        ProgressCase{"NegativeStepFromZero", {Step(-1), StepIt(), StepIt()}},
        ProgressCase{"StepLongerThanTheRange", {Pos(30), Step(250), StepIt(), StepIt()}},
        ProgressCase{"ZeroStep", {Pos(40), Step(0), StepIt()}},
        ProgressCase{"PositionsOutsideTheRange", {Pos(150), Pos(-5), Pos(100), Pos(0)}},
        ProgressCase{"PromptCountdown",
                     {Step(1), StepIt(), StepIt(), Pos(99), StepIt(), StepIt()}}),
    [](const ::testing::TestParamInfo<ProgressCase>& param) { return param.param.name; });

// The list, drop-down and edit controls behave as the simulated ones do (SimUiControlsTest).
TEST_F(Win32UiTest, DropDownAndEditControls) {
  std::vector<std::string> items;
  std::vector<int> selections;
  std::vector<std::string> texts;
  bool tryEnabled = true;
  ScriptedDialog dialog(ui_, IDD_VIDEO_ALIGNMENT);
  EndingSoon(dialog, kEndedByTimer);
  auto end = dialog.onInit;
  dialog.onInit = [&](ScriptedDialog& d) {
    const ui::WindowHandle w = d.Window();
    // Filled through ui_ but read back with plain combo box messages, so the list is checked in
    // the control itself.
    selections = testing_support::FillDropDown(ui_, w, IDC_SCREEN_LIST);
    HWND combo = GetDlgItem(Hwnd(w), IDC_SCREEN_LIST);
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // The length excludes the terminator that CB_GETLBTEXT also writes. For a four-character
      // item that is a fifth byte, which lands on the string's own terminator.
      std::string item(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, i, 0)), '\0');
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      items.push_back(item);
    }
    ui_.SetControlText(w, IDC_OFFSET_X_EDIT, "-200");
    texts.push_back(ui_.ControlText(w, IDC_OFFSET_X_EDIT, 255));
    // The limit counts characters without the terminator: "-200" read with 2 gives "-2".
    texts.push_back(ui_.ControlText(w, IDC_OFFSET_X_EDIT, 2));
    ui_.EnableControl(w, IDC_TRY_BUTTON, false);
    tryEnabled = IsWindowEnabled(GetDlgItem(Hwnd(w), IDC_TRY_BUTTON)) != 0;
    return end(d);
  };
  // In place before DoModal, so a notification raised while onInit fills the list would be
  // recorded as well.
  std::vector<int> changed;
  dialog.onSelectionChange = [&](ScriptedDialog&, int control) { changed.push_back(control); };

  EXPECT_EQ(dialog.DoModal(), kEndedByTimer);
  EXPECT_EQ(items, testing_support::kDropDownItems);
  EXPECT_EQ(selections, testing_support::kDropDownSelections);
  EXPECT_TRUE(changed.empty()) << "the program's own selection is no user's choice";
  EXPECT_EQ(texts, (std::vector<std::string>{"-200", "-2"}));
  EXPECT_FALSE(tryEnabled);
}

// One notification from one control and the handler calls it should cause. The template is part of
// the case because the controls belong to different dialogs.
struct NotificationCase {
  std::string name;
  int templateId;
  int id;
  WORD notification;
  std::vector<int> selectionChanges;
  std::vector<int> buttons;
};

class NotificationTest : public Win32UiTest,
                         public ::testing::WithParamInterface<NotificationCase> {};

// Code 1 is a selection change from a list or drop-down list, and something else from others.
TEST_P(NotificationTest, SelectionChangesComeOnlyFromLists) {
  const NotificationCase& c = GetParam();
  std::vector<int> changes;
  std::vector<int> buttons;
  ScriptedDialog dialog(ui_, c.templateId);
  EndingSoon(dialog, kEndedByTimer);
  auto end = dialog.onInit;
  dialog.onInit = [&](ScriptedDialog& d) {
    HWND window = Hwnd(d.Window());
    // Only the message is made up; the control's real handle goes with it, so the receiver can
    // find out what kind of control it came from. The control itself isn't changed.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(c.id, c.notification),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, c.id)));
    return end(d);
  };
  dialog.onSelectionChange = [&](ScriptedDialog&, int control) { changes.push_back(control); };
  dialog.onButton = [&](ScriptedDialog&, int id) { buttons.push_back(id); };

  // None of the notifications may end the dialog, so every case runs until the timer.
  EXPECT_EQ(dialog.DoModal(), kEndedByTimer);
  EXPECT_EQ(changes, c.selectionChanges);
  EXPECT_EQ(buttons, c.buttons);
}

// CBN_SELCHANGE and LBN_SELCHANGE are both 1, the code that ButtonCodeOne sends from a button,
// where it must reach neither handler. DropDownOpened keeps the control of the first case and
// changes the code, so a list alone isn't enough either.
INSTANTIATE_TEST_SUITE_P(
    Routing, NotificationTest,
    ::testing::Values(
        NotificationCase{
            "DropDown", IDD_VIDEO_ALIGNMENT, IDC_SCREEN_LIST, CBN_SELCHANGE, {IDC_SCREEN_LIST}, {}},
        NotificationCase{"List",
                         IDD_ENVIRONMENT,
                         IDC_ENVIRONMENT_LIST,
                         LBN_SELCHANGE,
                         {IDC_ENVIRONMENT_LIST},
                         {}},
        NotificationCase{
            "DropDownOpened", IDD_VIDEO_ALIGNMENT, IDC_SCREEN_LIST, CBN_DROPDOWN, {}, {}},
        NotificationCase{"Edit", IDD_VIDEO_ALIGNMENT, IDC_OFFSET_X_EDIT, EN_CHANGE, {}, {}},
        NotificationCase{"ButtonCodeOne", IDD_VIDEO_ALIGNMENT, IDC_TRY_BUTTON, 1, {}, {}},
        NotificationCase{
            "TryClicked", IDD_VIDEO_ALIGNMENT, IDC_TRY_BUTTON, BN_CLICKED, {}, {IDC_TRY_BUTTON}}),
    [](const ::testing::TestParamInfo<NotificationCase>& param) { return param.param.name; });

}  // namespace
}  // namespace wine_tests
