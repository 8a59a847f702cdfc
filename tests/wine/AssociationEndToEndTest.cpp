// The real Pelmar.exe on several monitors: it asks which touch screen sits on which display, and
// the driver kit's injector answers each prompt by touching the screen mounted on the prompted
// display, through the driver's current boundaries, as a person and the real driver would.
//
// The test's first argument is the number of monitors the runner laid out.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/StateFile.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/PelmarPaths.h"
#include "tests/wine/PromptedRun.h"

namespace wine_tests {
namespace {

int g_monitorCount = 0;

constexpr char kMultipleDisplaysCaption[] = "Configuring multiple display monitors...";
constexpr DWORD kPollMs = 20;
constexpr DWORD kPressArrivesMs = 2000;
constexpr ULONGLONG kUnansweredAtLeastMs = 9500;
constexpr ULONGLONG kUnansweredAtMostMs = 13000;

bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// Lets this thread's windows take what arrived until `done` holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done() && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  return done();
}

class AssociationEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pelmar_ = PelmarPath();
    if (pelmar_.empty() || !Exists(pelmar_)) GTEST_SKIP() << "Pelmar.exe is not built";
    monitors_ = MonitorRects();
    ASSERT_EQ(static_cast<int>(monitors_.size()), g_monitorCount)
        << "the runner did not lay out the monitors asked for";

    std::string temp(MAX_PATH + 1, '\0');
    temp.resize(GetTempPathA(static_cast<DWORD>(temp.size()), temp.data()));
    driverState_ = temp + "pelmar-association-driver.json";
    ASSERT_TRUE(
        SetEnvironmentVariableA(driver::StateFile::kEnvironmentVariable, driverState_.c_str()));
    ASSERT_TRUE(InstallDriverLibraries());
    HANDLE marker = CreateFileA(kMarker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(marker, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(marker, "old", 3, &written, nullptr);
    CloseHandle(marker);
  }

  void TearDown() override {
    DeleteFileA(kMarker);
    if (!driverState_.empty()) DeleteFileA(driverState_.c_str());
  }

  // Identified 15-inch USB screens, each with a full-size boundary no load would leave.
  void WriteDriverState(int screens, std::vector<sim::DriverFault> faults = {}) {
    sim::DriverSetup setup;
    setup.faults = std::move(faults);
    for (int i = 0; i < screens; ++i) {
      sim::ScreenSetup screen;
      screen.diagnostics = 1;
      screen.size_answer = std::array<uint8_t, 2>{48, 36};
      screen.boundary.MinX = 0;
      screen.boundary.MaxX = 4095;
      screen.boundary.MinY = 0;
      screen.boundary.MaxY = 4095;
      screen.boundary.Mode = 1;
      setup.screens.push_back(screen);
    }
    ASSERT_TRUE(driver::StateFile(driverState_).Save(setup));
  }

  std::optional<sim::DriverSetup> DriverState() const {
    return driver::StateFile(driverState_).Load();
  }

  // A display's rectangle less 2 pixels on every side, as the load aligns a screen to it.
  static void ExpectAlignedTo(const sim::ScreenSetup& screen, const RECT& display) {
    EXPECT_EQ(screen.boundary.MinX, display.left + 2);
    EXPECT_EQ(screen.boundary.MaxX, display.right - 2);
    EXPECT_EQ(screen.boundary.MinY, display.top + 2);
    EXPECT_EQ(screen.boundary.MaxY, display.bottom - 2);
    EXPECT_EQ(screen.boundary.Mode, 2);
    EXPECT_EQ(screen.calibration.Active, 1);
    EXPECT_EQ(screen.calibration.PositionX, display.left);
    EXPECT_EQ(screen.calibration.ResolutionX, display.right - display.left);
  }

  void ExpectEmptyMarker() {
    EXPECT_EQ(FileSize(kMarker), std::optional<ULONGLONG>(0)) << "the load leaves an empty marker";
  }

  // While display p is prompted the main dialog waits, disabled, on another display.
  void ExpectMainDialogAside(const PromptSeen& seen) {
    const size_t aside = static_cast<size_t>(std::abs(seen.display - 1));
    EXPECT_EQ(seen.caption, kMultipleDisplaysCaption);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_TRUE(Inside(monitors_[aside], seen.mainCentre))
        << "main dialog centred at " << seen.mainCentre.x << "," << seen.mainCentre.y
        << ", not on display " << aside;
  }

  // Runs Pelmar without options and answers its prompts until it ends.
  std::vector<PromptSeen> RunPelmar(const PromptedRun::ScreenOn& screenOn) {
    return PromptedRun(monitors_).Run(pelmar_, screenOn);
  }

  int MonitorCount() const { return static_cast<int>(monitors_.size()); }
  // With a screen per monitor, screen i sits on display i + 1 and the last on the primary: no
  // screen sits on the display of its own index, so only the touches can tell them apart.
  int MountedOn(int screen) const { return (screen + 1) % MonitorCount(); }

  // Runs Pelmar with a screen per monitor, each prompt answered on the screen mounted there.
  std::vector<PromptSeen> RunTouchingEachMounted() {
    return RunPelmar([this](int display) -> std::optional<int> {
      for (int screen = 0; screen < MonitorCount(); ++screen) {
        if (MountedOn(screen) == display) return screen;
      }
      return std::nullopt;
    });
  }

  void ExpectEachScreenOnItsDisplay() {
    const std::optional<sim::DriverSetup> state = DriverState();
    ASSERT_TRUE(state.has_value());
    ASSERT_EQ(state->screens.size(), monitors_.size());
    for (int screen = 0; screen < MonitorCount(); ++screen) {
      SCOPED_TRACE("screen " + std::to_string(screen));
      ExpectAlignedTo(state->screens[static_cast<size_t>(screen)],
                      monitors_[static_cast<size_t>(MountedOn(screen))]);
    }
  }

  std::string pelmar_;
  std::string driverState_;
  std::vector<RECT> monitors_;
};

TEST_F(AssociationEndToEndTest, EveryScreenEndsOnTheDisplayItIsMountedOn) {
  ASSERT_NO_FATAL_FAILURE(WriteDriverState(MonitorCount()));

  const std::vector<PromptSeen> prompts = RunTouchingEachMounted();

  // Every first touch finds its screen, so each turn takes the next free display.
  ASSERT_EQ(prompts.size(), monitors_.size()) << Describe(prompts);
  for (size_t i = 0; i < prompts.size(); ++i) {
    SCOPED_TRACE("prompt " + std::to_string(i));
    EXPECT_EQ(prompts[i].display, static_cast<int>(i)) << Describe(prompts);
    EXPECT_TRUE(prompts[i].touchedScreen.has_value());
    EXPECT_EQ(prompts[i].injectorExit, std::optional<DWORD>(0));
    EXPECT_TRUE(prompts[i].ended);
    if (prompts[i].display >= 0) ExpectMainDialogAside(prompts[i]);
  }

  ExpectEmptyMarker();
  ExpectEachScreenOnItsDisplay();
}

// The driver refuses screen 0's own boundary once, after a band per prompt: it is written again,
// and the screen does not keep its band.
TEST_F(AssociationEndToEndTest, AFinalBoundaryRefusedOnceIsWrittenAgain) {
  const int count = MonitorCount();
  ASSERT_NO_FATAL_FAILURE(
      WriteDriverState(count, {sim::DriverFault{"HalvoSetTouchBoundary", 8195, 0, count + 1, 1}}));

  EXPECT_EQ(RunTouchingEachMounted().size(), monitors_.size());

  ExpectEmptyMarker();
  ExpectEachScreenOnItsDisplay();
}

TEST_F(AssociationEndToEndTest, AnUnansweredPromptEndsAfterTenSecondsAndTheNextDisplayIsAsked) {
  // One screen, on display 1; nobody answers the prompt on display 0.
  ASSERT_NO_FATAL_FAILURE(WriteDriverState(1));
  const std::vector<PromptSeen> prompts =
      RunPelmar([](int display) { return display == 1 ? std::optional<int>(0) : std::nullopt; });

  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].display, 0);
  EXPECT_FALSE(prompts[0].touchedScreen.has_value());
  ASSERT_TRUE(prompts[0].ended);
  const ULONGLONG unanswered = prompts[0].endedMs - prompts[0].shownMs;
  EXPECT_GE(unanswered, kUnansweredAtLeastMs);
  EXPECT_LE(unanswered, kUnansweredAtMostMs);
  EXPECT_EQ(prompts[1].display, 1);
  EXPECT_EQ(prompts[1].injectorExit, std::optional<DWORD>(0));
  EXPECT_TRUE(prompts[1].ended);
  EXPECT_LT(prompts[1].endedMs - prompts[1].shownMs, kUnansweredAtLeastMs)
      << "the touch ends the prompt";

  ExpectEmptyMarker();
  const std::optional<sim::DriverSetup> state = DriverState();
  ASSERT_TRUE(state.has_value());
  ASSERT_EQ(state->screens.size(), 1u);
  ExpectAlignedTo(state->screens[0], monitors_[1]);
}

// A window of this thread holding the capture: it sees a press anywhere on the desktop.
class PressCatcher {
 public:
  PressCatcher() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClass;
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(WS_EX_TOPMOST, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetCapture(window_);
  }
  ~PressCatcher() {
    ReleaseCapture();
    DestroyWindow(window_);
  }
  PressCatcher(const PressCatcher&) = delete;
  PressCatcher& operator=(const PressCatcher&) = delete;

  HWND Window() const { return window_; }
  // The desktop point of the first left press, once one came.
  std::optional<POINT> Pressed() const { return pressed_; }

 private:
  static constexpr char kClass[] = "InjectorPressCatcher";

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<PressCatcher*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && message == WM_LBUTTONDOWN && !self->pressed_) {
      POINT point{static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))};
      ClientToScreen(window, &point);
      self->pressed_ = point;
    }
    return DefWindowProcA(window, message, w, l);
  }

  HWND window_ = nullptr;
  std::optional<POINT> pressed_;
};

TEST_F(AssociationEndToEndTest, TheInjectorPressesInsideTheScreensCurrentBoundary) {
  sim::DriverSetup setup;
  setup.screens.resize(2);
  // Screen 1 on the monitor left of the primary; a third of its width is not a whole pixel, and
  // the point is cut toward zero: -1200 + 333.3 gives -866.
  setup.screens[1].boundary.MinX = -1200;
  setup.screens[1].boundary.MaxX = -200;
  setup.screens[1].boundary.MinY = 100;
  setup.screens[1].boundary.MaxY = 900;
  ASSERT_TRUE(driver::StateFile(driverState_).Save(setup));

  PressCatcher catcher;
  ASSERT_NE(catcher.Window(), nullptr);
  EXPECT_EQ(RunInjector("1 0.3333 0.75"), std::optional<DWORD>(0));
  ASSERT_TRUE(PumpUntil([&] { return catcher.Pressed().has_value(); }, kPressArrivesMs))
      << "no press reached the capturing window";
  EXPECT_EQ(catcher.Pressed()->x, -866);
  EXPECT_EQ(catcher.Pressed()->y, 700);

  // Failures say so in the exit code.
  for (const std::string arguments :
       {"2 0.5 0.5", "1 half 0.5", "1 0.5", "0 0.5 0.5 C:\\no-such-folder\\state.json"}) {
    SCOPED_TRACE(arguments);
    const std::optional<DWORD> code = RunInjector(arguments);
    ASSERT_TRUE(code.has_value()) << "the injector did not run to its end";
    EXPECT_NE(*code, 0u);
  }
  // The state file may also be named on the command line.
  EXPECT_EQ(RunInjector("0 0.5 0.5 \"" + driverState_ + "\""), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace wine_tests

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) wine_tests::g_monitorCount = std::atoi(argv[1]);
  return RUN_ALL_TESTS();
}
