/*
 * Drives the video alignment dialog with a scripted user and checks what it shows, what it stores
 * and what it sends to the driver. AlignmentRun holds the simulated computer: its Run() installs
 * the user's steps and a listener, opens the dialog and returns the dialog's result once a step
 * closes it. Because DoModal() blocks until then, the dialog's appearance is captured midway, by
 * Wait() steps that append a Look to `looks`. After the run, tests compare those looks with
 * DriverWords(), the calibration the driver holds, and SettingsSent(), the writes made meanwhile.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "loader/resources/resource.h"
#include "loader/touch/VideoAlignmentDialog.h"
#include "sim/PelmarResources.h"
#include "tests/loader/FailingGets.h"
#include "tests/loader/PelmarRun.h"

namespace {

using sim::UserStep;
using testing_support::ClickOn;
using testing_support::OnDialog;
using testing_support::PelmarRun;
using testing_support::PressKey;
using testing_support::SelectIn;
using testing_support::TypeInto;

constexpr int kDialog = IDD_VIDEO_ALIGNMENT;
constexpr uint32_t kSortedStyle = 0x0100;  // CBS_SORT
// The edits from top to bottom: X scale, Y scale, X offset, Y offset.
constexpr std::array<int, 4> kEdits = {IDC_HALVO_DX_EDIT, IDC_HALVO_DY_EDIT, IDC_OFFSET_X_EDIT,
                                       IDC_OFFSET_Y_EDIT};

using Words = std::array<int32_t, 4>;  // HalvoDx, HalvoDy, OffsetX, OffsetY
using Texts = std::array<std::string, 4>;

// Builds a screen from what decides its label, the diagnostics and the size answer, and from the
// four calibration words the dialog edits. The other settings keep their defaults.
sim::ScreenSetup Screen(int32_t diagnostics, std::optional<std::array<uint8_t, 2>> sizeAnswer,
                        Words words) {
  sim::ScreenSetup screen;
  screen.diagnostics = diagnostics;
  screen.size_answer = sizeAnswer;
  screen.calibration.HalvoDx = words[0];
  screen.calibration.HalvoDy = words[1];
  screen.calibration.OffsetX = words[2];
  screen.calibration.OffsetY = words[3];
  return screen;
}
// The four words differ from each other and from those of the second screen, so swapped fields or
// a mix-up of screens cannot go unnoticed. The negative offset checks that the sign is shown.
const Words kFirstWords = {4000, 3000, 100, -50};
const Words kSecondWords = {8, 10, 7, 9};
// Diagnostics 1 with 48 by 36 is listed as 15" USB, and diagnostics 2 with 39 by 30 as 12" RS-232.
const sim::ScreenSetup kUsbFifteen = Screen(1, std::array<uint8_t, 2>{48, 36}, kFirstWords);
const sim::ScreenSetup kSerialTwelve = Screen(2, std::array<uint8_t, 2>{0x27, 0x1E}, kSecondWords);

Words WordsOf(const halvo::Calibration& c) { return {c.HalvoDx, c.HalvoDy, c.OffsetX, c.OffsetY}; }
// Gives the words as the edits should show them: plain decimal, with a minus sign where needed.
Texts TextsOf(const Words& w) {
  return {std::to_string(w[0]), std::to_string(w[1]), std::to_string(w[2]), std::to_string(w[3])};
}

// The dialog as the user sees it at one moment.
struct Look {
  std::vector<std::string> items;
  // With -1 and empty texts, a default Look is also what LookNow() returns when the dialog is not
  // open.
  int selection = -1;
  Texts edits;
  bool tryEnabled = false;
};

// The dialog on a simulated computer with two screens (or those given), run with the user's
// steps; every "wait" step takes a look at the dialog.
class AlignmentRun {
 public:
  // The screens must be in the setup before the first computer() call, which builds the computer
  // from it. Pass an empty vector to get no screens, since leaving the argument out gives two.
  explicit AlignmentRun(std::vector<sim::ScreenSetup> screens = {kUsbFifteen, kSerialTwelve}) {
    run.setup.driver.screens = std::move(screens);
  }

  static UserStep Wait() { return OnDialog(kDialog, UserStep::Action::kWait); }

  // `platform` stands in for the computer's own ports where a test watches one of them.
  intptr_t Run(std::vector<UserStep> steps, platform::Platform* platform = nullptr) {
    // The steps and the listener are in place before DoModal(), which does not return until the
    // dialog closes; nothing could be added from here after that call.
    computer().user() = sim::ScriptedUser(std::move(steps));
    computer().events().SetListener([this](const sim::Event& event) {
      if (event.what == "user" && event.text == "waits") looks.push_back(LookNow());
    });
    loader::VideoAlignmentDialog dialog(platform ? *platform : computer().platform(), run.displays);
    // Marked after the dialog is constructed and before it opens, so driver calls made by the
    // constructor do not count as the dialog's.
    callsBeforeRun_ = computer().touchDriver().Calls().size();
    return dialog.DoModal();
  }

  Look LookNow() {
    // The window is looked up anew for each look, as it exists only while the dialog is open.
    const sim::SimWindow* window = computer().ui().Window(computer().ui().FindDialog(kDialog));
    Look look;
    if (window == nullptr) return look;
    const sim::SimControl* list = window->FindControl(IDC_SCREEN_LIST);
    look.items = list->items;
    look.selection = list->selection;
    for (size_t i = 0; i < kEdits.size(); ++i) look.edits[i] = window->FindControl(kEdits[i])->text;
    look.tryEnabled = window->FindControl(IDC_TRY_BUTTON)->enabled;
    return look;
  }

  // The driver operations that changed a setting while the dialog ran.
  std::vector<std::string> SettingsSent() {
    std::vector<std::string> sent;
    const std::vector<sim::DriverCall>& calls = computer().touchDriver().Calls();
    for (size_t i = callsBeforeRun_; i < calls.size(); ++i) {
      // Keeps the writes and leaves out the reads. Names are listed for both screens together, in
      // the order sent.
      if (calls[i].operation.rfind("HalvoSet", 0) == 0) sent.push_back(calls[i].operation);
    }
    return sent;
  }

  // Reads the driver's state and not the dialog's, so it tells whether a typed value really
  // arrived. An index without a screen throws.
  Words DriverWords(size_t screen) {
    return WordsOf(computer().driver().Screens().at(screen).calibration);
  }

  sim::Computer& computer() { return run.Computer(); }

  PelmarRun run;
  std::vector<Look> looks;

 private:
  size_t callsBeforeRun_ = 0;
};

// Both cases list their screens against alphabetical order: 12" would sort before 15", and 15"
// before "unknown size ". A list left to sort itself would therefore fail in each.
TEST(VideoAlignmentDialogTest, ItemsStayInScreenOrderThoughTheListIsSorted) {
  struct Case {
    std::vector<sim::ScreenSetup> screens;
    std::vector<std::string> items;
  };
  // Without a size answer the interface is dropped too, so the label names no USB although the
  // diagnostics are 1. The label's trailing space is part of the expected text.
  const sim::ScreenSetup unsized = Screen(1, std::nullopt, kSecondWords);
  for (const Case& c : {Case{{kUsbFifteen, kSerialTwelve}, {"15\" USB", "12\" RS-232"}},
                        Case{{unsized, kUsbFifteen}, {"unknown size ", "15\" USB"}}}) {
    AlignmentRun a(c.screens);
    a.Run({AlignmentRun::Wait(), PressKey(kDialog, UserStep::Key::kEscape)});
    ASSERT_EQ(a.looks.size(), 1u);
    EXPECT_EQ(a.looks[0].items, c.items);
    EXPECT_EQ(a.looks[0].selection, 0);
    EXPECT_EQ(a.looks[0].edits, TextsOf(WordsOf(c.screens[0].calibration)));
  }
  // The order above holds against a list that sorts what is added to it.
  const sim::ControlTemplate* list = nullptr;
  // Reads the style from the dialog's template. If the sort style were ever removed there, the
  // cases above would pass without proving anything, and this check would say so.
  for (const sim::ControlTemplate& control : sim::PelmarResources().FindDialog(kDialog)->controls) {
    if (control.id == IDC_SCREEN_LIST) list = &control;
  }
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->style & kSortedStyle, 0u);
}

TEST(VideoAlignmentDialogTest, SelectingAScreenShowsItsWords) {
  AlignmentRun a;
  // Goes to the second screen and back, because the first screen's words are already shown at the
  // start and selecting it straight away would prove nothing.
  a.Run({SelectIn(kDialog, IDC_SCREEN_LIST, 1), AlignmentRun::Wait(),
         SelectIn(kDialog, IDC_SCREEN_LIST, 0), AlignmentRun::Wait(),
         PressKey(kDialog, UserStep::Key::kEscape)});
  ASSERT_EQ(a.looks.size(), 2u);
  EXPECT_EQ(a.looks[0].edits, TextsOf(kSecondWords));
  EXPECT_EQ(a.looks[1].edits, TextsOf(kFirstWords));
  EXPECT_TRUE(a.SettingsSent().empty()) << "choosing a screen sends nothing";
}

// One edit is typed into and `stored` gives all four words, so each case also checks that the
// three untouched fields keep their values.
struct TryCase {
  std::string name;
  int32_t screen;
  int edit;  // index into kEdits
  std::string typed;
  Words stored;  // the screen's words in the driver afterwards
};

void PrintTo(const TryCase& c, std::ostream* os) { *os << c.name; }

class TryTest : public testing::TestWithParam<TryCase> {};

TEST_P(TryTest, StoresTheEditsInDecimalAndShowsWhatWasStored) {
  const TryCase& c = GetParam();
  AlignmentRun a;
  // Read before the dialog runs, to show afterwards that Try! on one screen leaves the other's
  // calibration alone.
  const Words otherBefore = a.DriverWords(c.screen == 0 ? 1 : 0);
  // The screen is selected first, since selecting one fills the edits and would overwrite the
  // typed text. The wait comes after the click, so the look shows what Try! put back: for "12abc"
  // the edit then reads 12.
  a.Run({SelectIn(kDialog, IDC_SCREEN_LIST, c.screen),
         TypeInto(kDialog, kEdits[static_cast<size_t>(c.edit)], c.typed),
         ClickOn(kDialog, IDC_TRY_BUTTON), AlignmentRun::Wait(),
         PressKey(kDialog, UserStep::Key::kEscape)});

  EXPECT_EQ(a.DriverWords(static_cast<size_t>(c.screen)), c.stored);
  EXPECT_EQ(a.DriverWords(c.screen == 0 ? 1 : 0), otherBefore);
  ASSERT_EQ(a.looks.size(), 1u);
  EXPECT_EQ(a.looks[0].edits, TextsOf(c.stored));
  EXPECT_TRUE(a.looks[0].tryEnabled);
  // The whole record, once, in the order the table applies it.
  EXPECT_EQ(a.SettingsSent(),
            (std::vector<std::string>{"HalvoSetTouchBoundary", "HalvoSetBeep", "HalvoSetDragDelay",
                                      "HalvoSetMouseMode", "HalvoSetRightClickOnHold",
                                      "HalvoSetCalibrationData"}));
}

// Parsing skips leading blanks, takes a sign and stops at the first character that is no digit, so
// "0x10" gives 0. An empty edit is not parsed at all: the Y scale stays 10 and does not become 0.
// The oversized 99999999999 is stored as -1, not as its low 32 bits, which would be 1215752191.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TryTest,
    testing::Values(TryCase{"NegativeXOffsetOnTheSecondScreen", 1, 2, "-200", {8, 10, -200, 9}},
                    TryCase{"ClearedEditKeepsItsField", 1, 1, "", {8, 10, 7, 9}},
                    TryCase{"LeadingDigitsOnly", 0, 0, "12abc", {12, 3000, 100, -50}},
                    TryCase{"NoDigitsStoreZero", 0, 3, "abc", {4000, 3000, 100, 0}},
                    TryCase{"BlanksAndPlusSign", 0, 1, "  +77", {4000, 77, 100, -50}},
                    // Decimal here, where the configuration file gives the same words in hex.
                    TryCase{"HexIsNotRead", 1, 0, "0x10", {0, 10, 7, 9}},
                    TryCase{"TooLargeForThirtyTwoBits", 1, 3, "99999999999", {8, 10, 7, -1}}),
    [](const testing::TestParamInfo<TryCase>& param) { return param.param.name; });

// A desktop that notes whether Try! was enabled when the double-click settings were written,
// the last thing the screen's record sends.
class WatchedDesktop : public platform::Desktop {
 public:
  // Keeps a reference to the real desktop, which must outlive this object.
  WatchedDesktop(platform::Desktop& real, std::function<void()> onWrite)
      : real_(real), onWrite_(std::move(onWrite)) {}
  int32_t DoubleClickWidth() override { return real_.DoubleClickWidth(); }
  int32_t DoubleClickHeight() override { return real_.DoubleClickHeight(); }
  uint32_t DoubleClickTime() override { return real_.DoubleClickTime(); }
  void SetDoubleClickWidth(int32_t pixels) override { real_.SetDoubleClickWidth(pixels); }
  void SetDoubleClickHeight(int32_t pixels) override { real_.SetDoubleClickHeight(pixels); }
  void SetDoubleClickTime(uint32_t milliseconds) override {
    // Runs before the value is passed on, so the callback sees the dialog while Try! is still at
    // work.
    onWrite_();
    real_.SetDoubleClickTime(milliseconds);
  }
  void Sleep(uint32_t milliseconds) override { real_.Sleep(milliseconds); }

 private:
  platform::Desktop& real_;
  std::function<void()> onWrite_;
};

TEST(VideoAlignmentDialogTest, TryIsDisabledWhileItRuns) {
  AlignmentRun a;
  sim::Computer& computer = a.computer();
  std::vector<bool> enabledWhileWriting;
  // The button's state is read inside the callback, since the dialog does not exist yet when the
  // callback is made.
  WatchedDesktop desktop(computer.platform().desktop, [&] {
    const sim::SimWindow* window = computer.ui().Window(computer.ui().FindDialog(kDialog));
    enabledWhileWriting.push_back(window->FindControl(IDC_TRY_BUTTON)->enabled);
  });
  platform::Platform platform = computer.platform();
  // Only the desktop is replaced; the other ports are the computer's own, so the dialog still
  // works on the same driver and windows.
  platform::Platform watched{platform.driver,   desktop,           platform.ui,
                             platform.files,    platform.shell,    platform.monitors,
                             platform.registry, platform.processes};
  a.Run({ClickOn(kDialog, IDC_TRY_BUTTON), AlignmentRun::Wait(),
         PressKey(kDialog, UserStep::Key::kEscape)},
        &watched);

  // One entry means that the double-click time was written once, and false means that the button
  // was disabled then. The look afterwards shows it enabled again.
  EXPECT_EQ(enabledWhileWriting, std::vector<bool>{false});
  ASSERT_EQ(a.looks.size(), 1u);
  EXPECT_TRUE(a.looks[0].tryEnabled);
}

// Try! sends the double-click settings read when the dialog opened, whatever changed since.
TEST(VideoAlignmentDialogTest, TryRewritesTheDoubleClickSettingsReadAtTheStart) {
  AlignmentRun a;
  sim::Computer& computer = a.computer();
  // The change at 200 ms falls between reading and writing: the two screens' size queries take 2 *
  // 40 = 80 ms, and the click comes 500 ms after the dialog becomes active. The expected 4, 4 and
  // 500 are the settings from before the change.
  computer.ui().At(200, [&] {
    computer.desktop().SetDoubleClickWidth(9);
    computer.desktop().SetDoubleClickHeight(9);
    computer.desktop().SetDoubleClickTime(900);
  });
  a.Run({ClickOn(kDialog, IDC_TRY_BUTTON), PressKey(kDialog, UserStep::Key::kEscape)});
  EXPECT_EQ(computer.desktop().DoubleClickWidth(), 4);
  EXPECT_EQ(computer.desktop().DoubleClickHeight(), 4);
  EXPECT_EQ(computer.desktop().DoubleClickTime(), 500u);
}

// Enter counts as the OK button and not as Try!, so it closes the dialog with kIdOk, while Escape
// gives kIdCancel. An offset typed beforehand is dropped in all three cases.
TEST(VideoAlignmentDialogTest, ExitAndEscapeSendNothing) {
  struct Case {
    UserStep step;
    intptr_t result;
  };
  for (const Case& c : {Case{ClickOn(kDialog, ui::kIdOk), ui::kIdOk},
                        Case{PressKey(kDialog, UserStep::Key::kEnter), ui::kIdOk},
                        Case{PressKey(kDialog, UserStep::Key::kEscape), ui::kIdCancel}}) {
    AlignmentRun a;
    EXPECT_EQ(a.Run({TypeInto(kDialog, IDC_OFFSET_X_EDIT, "-200"), c.step}), c.result);
    EXPECT_TRUE(a.SettingsSent().empty());
    EXPECT_EQ(a.DriverWords(0), kFirstWords);
  }
}

// A calibration the driver did not give shows empty and is never sent, whatever is typed; the
// screen's other blocks and the other screen's calibration go as usual.
TEST(VideoAlignmentDialogTest, AnUnreadableCalibrationIsShownEmptyAndNeverSent) {
  AlignmentRun a;
  // Only screen 0 loses its calibration, so the second half of the script can show that edits and
  // Try! still work on screen 1.
  testing_support::FailingGets driver(a.computer().platform().driver,
                                      {{0, loader::DriverBlock::kCalibration}});
  platform::Platform platform = driver.On(a.computer().platform());
  a.Run({AlignmentRun::Wait(), TypeInto(kDialog, IDC_OFFSET_X_EDIT, "-200"),
         ClickOn(kDialog, IDC_TRY_BUTTON), AlignmentRun::Wait(),
         SelectIn(kDialog, IDC_SCREEN_LIST, 1), TypeInto(kDialog, IDC_OFFSET_X_EDIT, "-7"),
         ClickOn(kDialog, IDC_TRY_BUTTON), AlignmentRun::Wait(),
         PressKey(kDialog, UserStep::Key::kEscape)},
        &platform);

  ASSERT_EQ(a.looks.size(), 3u);
  EXPECT_EQ(a.looks[0].edits, Texts{});
  EXPECT_EQ(a.looks[1].edits, Texts{}) << "after Try!, still nothing read to show";
  EXPECT_EQ(a.looks[2].edits, TextsOf({8, 10, -7, 9}));
  EXPECT_EQ(a.DriverWords(0), kFirstWords);
  // Only the typed X offset changes, from 7 to -7; the other three words go back as they were
  // read.
  EXPECT_EQ(a.DriverWords(1), (Words{8, 10, -7, 9}));
  // Five writes for the first screen, without calibration, then all six for the second.
  EXPECT_EQ(
      a.SettingsSent(),
      (std::vector<std::string>{
          "HalvoSetTouchBoundary", "HalvoSetBeep", "HalvoSetDragDelay", "HalvoSetMouseMode",
          "HalvoSetRightClickOnHold", "HalvoSetTouchBoundary", "HalvoSetBeep", "HalvoSetDragDelay",
          "HalvoSetMouseMode", "HalvoSetRightClickOnHold", "HalvoSetCalibrationData"}));
}

// With no record to store into, Try! does not refresh the edits either: the typed 5 stays, where a
// Try! on a screen would show the stored words again.
TEST(VideoAlignmentDialogTest, WithoutScreensNothingIsSelectedAndTrySendsNothing) {
  AlignmentRun a(std::vector<sim::ScreenSetup>{});
  a.Run({TypeInto(kDialog, IDC_HALVO_DX_EDIT, "5"), ClickOn(kDialog, IDC_TRY_BUTTON),
         AlignmentRun::Wait(), PressKey(kDialog, UserStep::Key::kEscape)});
  ASSERT_EQ(a.looks.size(), 1u);
  EXPECT_TRUE(a.looks[0].items.empty());
  EXPECT_EQ(a.looks[0].selection, -1);
  EXPECT_EQ(a.looks[0].edits, (Texts{"5", "", "", ""}));
  EXPECT_TRUE(a.SettingsSent().empty());
}

}  // namespace
