// The monitor adapter, the display table and the real touch prompt on a desktop of several
// monitors (the runner lays them out with Xorg's dummy driver), input injected with SendInput.
//
// The test's first argument names the layout it runs on: "three" is the primary at 0,0 (1024 x
// 768), a 1280 x 1024 monitor left of it and a 1024 x 768 one right of it; "two" is the first two.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "loader/display/DisplayTable.h"
#include "loader/resources/resource.h"
#include "platform/Platform.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32LoadedTouchDriver.h"
#include "platform/win32/Win32Monitors.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Ui.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/loader/PromptPresses.h"

namespace wine_tests {
namespace {

// Checks the monitor adapter and the display table against one set of expected placements, then
// runs the modal touch prompt and either answers it with injected input or lets it time out. The
// prompt blocks the test's thread, so a watcher is created before it, finds the window from a
// second thread, records its state and acts on it. What the watcher recorded may be read only
// after that thread is joined. The layout name is set before the tests run and selects the
// expectations.
std::string g_layout = "three";

using testing_support::kLeftMonitor;
using testing_support::kPrimaryMonitor;
using testing_support::kRightMonitor;

// The shares are fractions of the whole desktop: the gap on each side of the monitor, then its own
// size. Along each axis the two gaps and the size add up to 1, as in 1280/3328 + 1024/3328 +
// 1024/3328 for the primary of three.
struct Expected {
  ui::Rect rect;
  uint32_t flags;
  std::string device;
  float left, right, top, bottom, width, height;
};

// Divides in double and rounds once to float, because the shares are compared exactly.
float F(double value) { return static_cast<float>(value); }

// In the order the platform enumerates the monitors.
std::vector<Expected> ExpectedDisplays() {
  // The desktop is 1280 + 1024 = 2304 wide, so the left monitor takes 1280/2304 = 5/9 of it. The
  // primary's 768 of 1024 rows leave a quarter below it.
  if (g_layout == "two") {
    return {{kPrimaryMonitor, 1, "\\\\.\\DISPLAY1", F(5.0 / 9), 0, 0, 0.25f, F(4.0 / 9), 0.75f},
            {kLeftMonitor, 0, "\\\\.\\DISPLAY2", 0, F(4.0 / 9), 0, 0, F(5.0 / 9), 1}};
  }
  // The desktop runs from -1280 to 2048, 3328 wide. The right monitor starts at 1024, which is
  // 2304 from the desktop's left edge.
  return {{kPrimaryMonitor, 1, "\\\\.\\DISPLAY1", F(1280.0 / 3328), F(1024.0 / 3328), 0, 0.25f,
           F(1024.0 / 3328), 0.75f},
          {kLeftMonitor, 0, "\\\\.\\DISPLAY2", 0, F(2048.0 / 3328), 0, 0, F(1280.0 / 3328), 1},
          {kRightMonitor, 0, "\\\\.\\DISPLAY3", F(2304.0 / 3328), 0, 0, 0.25f, F(1024.0 / 3328),
           0.75f}};
}

class DisplaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the progress bar's window class; a dialog whose template names an unregistered
    // class is not created.
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
  }

  // Never loaded: the displays ask no driver.
  platform::Win32LoadedTouchDriver driver_{platform::Win32LoadedTouchDriver::Binding::kQueries};
  platform::Win32Desktop desktop_;
  platform::Win32Ui ui_;
  platform::Win32Files files_;
  platform::Win32Shell shell_;
  platform::Win32Monitors monitors_;
  platform::Win32Registry registry_;
  platform::Win32Processes processes_;
  // Declared after the adapters it is given, so they are constructed before it and destroyed after
  // it.
  platform::Platform platform_{driver_, desktop_,  ui_,       files_,
                               shell_,  monitors_, registry_, processes_};
  loader::DisplayStore store_;
};

TEST_F(DisplaysTest, TheAdapterReportsEveryMonitor) {
  std::vector<platform::MonitorHandle> handles;
  ASSERT_TRUE(monitors_.Enumerate([&](platform::MonitorHandle monitor) {
    handles.push_back(monitor);
    return true;
  }));
  const std::vector<Expected> expected = ExpectedDisplays();
  ASSERT_EQ(handles.size(), expected.size());
  for (size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE("monitor " + std::to_string(i));
    platform::MonitorInfo info;
    // Set before the query, since the size tells which form of the structure is wanted; the device
    // name checked below belongs to the extended one.
    info.InfoSize = platform::MonitorInfo::kExtendedSize;
    ASSERT_TRUE(monitors_.QueryInfo(handles[i], info));
    EXPECT_EQ(info.MonitorRect, expected[i].rect);
    EXPECT_EQ(info.Flags, expected[i].flags);
    EXPECT_EQ(info.DeviceName, expected[i].device);
    // A taskbar may shrink the work area, so it is only required not to pass the monitor's left
    // and bottom edges.
    EXPECT_GE(info.WorkRect.left, info.MonitorRect.left);
    EXPECT_LE(info.WorkRect.bottom, info.MonitorRect.bottom);
    platform::DisplayMode mode;
    ASSERT_TRUE(monitors_.QueryCurrentMode(info.DeviceName, mode));
    EXPECT_EQ(mode.dmPelsWidth,
              static_cast<uint32_t>(expected[i].rect.right - expected[i].rect.left));
    EXPECT_EQ(mode.dmPelsHeight,
              static_cast<uint32_t>(expected[i].rect.bottom - expected[i].rect.top));
    const platform::DeviceContextHandle context = monitors_.CreateContext(info.DeviceName);
    EXPECT_NE(context, platform::kNoDeviceContext);
    monitors_.DeleteContext(context);
  }
  // A visit that stops the enumeration makes it report failure.
  EXPECT_FALSE(monitors_.Enumerate([](platform::MonitorHandle) { return false; }));
}

TEST_F(DisplaysTest, TheTablePlacesEveryDisplayInTheDesktop) {
  loader::DisplayTable table(platform_, store_);
  const std::vector<Expected> expected = ExpectedDisplays();
  ASSERT_EQ(table.DisplayCount(), static_cast<int32_t>(expected.size()));
  EXPECT_EQ(table.PrimaryDisplayIndex(), 0);
  for (int32_t i = 0; i < table.DisplayCount(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const loader::DisplayRecord& r = table.Record(i);
    const Expected& e = expected[static_cast<size_t>(i)];
    EXPECT_EQ(r.MonitorInfo.MonitorRect, e.rect);
    EXPECT_EQ(r.DisplayNumber, i + 1);
    EXPECT_NE(r.DeviceContext, platform::kNoDeviceContext);
    // The desktop's bounds are the same in every record: they enclose all monitors, not the
    // record's own. With two monitors the width is 1024 + 1280 = 2304.
    EXPECT_EQ(r.DesktopLeft, -1280);
    EXPECT_EQ(r.DesktopTop, 0);
    EXPECT_EQ(r.DesktopBottom, 1024);
    EXPECT_EQ(r.DesktopRight, g_layout == "two" ? 1024 : 2048);
    EXPECT_EQ(r.DesktopWidth, g_layout == "two" ? 2304 : 3328);
    EXPECT_EQ(r.DesktopHeight, 1024);
    EXPECT_EQ(r.LeftEdgeShare, e.left);
    EXPECT_EQ(r.RightEdgeShare, e.right);
    EXPECT_EQ(r.TopEdgeShare, e.top);
    EXPECT_EQ(r.BottomEdgeShare, e.bottom);
    EXPECT_EQ(r.WidthShare, e.width);
    EXPECT_EQ(r.HeightShare, e.height);
  }
}

// What a second thread saw of the prompt while it ran.
struct PromptSeen {
  // Stays false when no prompt appeared in time; the other fields then keep their initial values.
  bool found = false;
  HWND prompt = nullptr;
  RECT window{};
  POINT clientOrigin{};
  HWND capture = nullptr;
  bool focusInPrompt = false;
  POINT text{};  // the controls' top-left corners in client coordinates
  SIZE textSize{};
  POINT bar{};
  SIZE barSize{};
};

HWND FindPrompt(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM result) -> BOOL {
        // The thread may own other top-level windows, so the prompt is known by being visible and
        // having the text control.
        if (!IsWindowVisible(window) || GetDlgItem(window, IDC_PROMPT_TEXT) == nullptr) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        // Stops at the first match. With no match the result stays null, which the watcher takes
        // as a reason to look again.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void ControlPlace(HWND dialog, int id, POINT& corner, SIZE& size) {
  RECT rect{};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  size = {rect.right - rect.left, rect.bottom - rect.top};
  corner = {rect.left, rect.top};
  // Converts the corner from screen to client coordinates in place; the size is the same in both.
  ScreenToClient(dialog, &corner);
}

// Runs `act` on another thread once the prompt of this thread is up, after noting what it looks
// like; the prompt itself runs on this thread.
class PromptWatcher {
 public:
  explicit PromptWatcher(std::function<void(HWND)> act) {
    // Taken here, on the thread that will run the prompt; inside the lambda it would be the
    // watcher's own id.
    const DWORD owner = GetCurrentThreadId();
    thread_ = std::thread([this, owner, act = std::move(act)] {
      // Shorter than the prompt's ten-second timeout, and bounds the wait if no prompt ever
      // appears.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      HWND prompt = nullptr;
      while (prompt == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        prompt = FindPrompt(owner);
      }
      if (prompt == nullptr) return;
      // Let the initialisation finish placing the window and its controls.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      seen_.found = true;
      seen_.prompt = prompt;
      GetWindowRect(prompt, &seen_.window);
      ClientToScreen(prompt, &seen_.clientOrigin);
      // Focus and capture belong to a thread's input state, so GetFocus and GetCapture called here
      // would not report the prompt's.
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      GetGUIThreadInfo(owner, &info);
      seen_.capture = info.hwndCapture;
      seen_.focusInPrompt = info.hwndFocus == prompt || IsChild(prompt, info.hwndFocus);
      ControlPlace(prompt, IDC_PROMPT_TEXT, seen_.text, seen_.textSize);
      ControlPlace(prompt, IDC_PROMPT_PROGRESS, seen_.bar, seen_.barSize);
      // Comes last because the action usually ends the prompt, after which its window can no
      // longer be examined.
      act(prompt);
    });
  }
  // Destroying a joinable std::thread terminates the program, and the thread uses this object and
  // the test's locals, so a test that returns early must wait here too.
  ~PromptWatcher() {
    if (thread_.joinable()) thread_.join();
  }
  // Call this after the prompt has returned. Called earlier, the join would keep this thread from
  // running the prompt until the watcher gave up.
  const PromptSeen& Seen() {
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  PromptSeen seen_;
  std::thread thread_;
};

// One call inserts the whole sequence, so no other input falls between a press and its release.
void SendInputs(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A press and release at a desktop point, as a touch screen's driver would make it.
void Press(ui::Point desktop, testing_support::PromptPress::Button button) {
  using Button = testing_support::PromptPress::Button;
  // The injected press carries no position and lands wherever the cursor is, so the cursor moves
  // first.
  SetCursorPos(desktop.x, desktop.y);
  INPUT press{};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = button == Button::kLeft     ? MOUSEEVENTF_LEFTDOWN
                     : button == Button::kMiddle ? MOUSEEVENTF_MIDDLEDOWN
                                                 : MOUSEEVENTF_RIGHTDOWN;
  INPUT release = press;
  // For example, left down is 0x0002 and left up 0x0004; right down is 0x0008 and right up 0x0010.
  release.mi.dwFlags = press.mi.dwFlags << 1;  // each button's up flag follows its down flag
  SendInputs({press, release});
}

// Injected keys go to the window with the keyboard focus, so the prompt must have it for these to
// arrive.
void Key(WORD key) {
  INPUT down{};
  down.type = INPUT_KEYBOARD;
  down.ki.wVk = key;
  INPUT up = down;
  up.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInputs({down, up});
}

// The same presses as the simulated prompt's test, with the same expected points.
TEST_F(DisplaysTest, APressAnywhereEndsThePromptWithItsClientPoint) {
  using testing_support::PromptPress;
  if (g_layout != "three") GTEST_SKIP() << "the presses are laid out for three monitors";
  // One table serves all the presses, so each run must replace the touch point of the run before.
  loader::DisplayTable table(platform_, store_);
  for (const PromptPress& c : testing_support::PromptPresses()) {
    SCOPED_TRACE(c.name);
    const ui::Rect covered = testing_support::kThreeMonitors[static_cast<size_t>(c.covered)];
    PromptWatcher watcher([&](HWND) { Press(c.desktop, c.button); });
    // Zero means a press ended the prompt; the tests below expect -2 for Escape, 1 for Return and
    // -1 for the timeout.
    EXPECT_EQ(table.PromptOnDisplay(c.covered), 0);
    const PromptSeen& seen = watcher.Seen();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ((ui::Rect{seen.window.left, seen.window.top, seen.window.right, seen.window.bottom}),
              covered);
    EXPECT_EQ(seen.clientOrigin.x, covered.left + testing_support::kPromptFrame);
    EXPECT_EQ(seen.clientOrigin.y, covered.top + testing_support::kPromptFrame);
    // The prompt itself must hold the capture, so that a press over one of its controls goes to it
    // and not to the control.
    EXPECT_EQ(seen.capture, seen.prompt);
    // The keyboard focus is in the prompt: Wine gives it to the first control.
    EXPECT_TRUE(seen.focusInPrompt);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_TRUE(table.GetTouchPoint(x, y));
    EXPECT_EQ((ui::Point{x, y}), c.client);
  }
}

TEST_F(DisplaysTest, TheTextSitsAtOneThirdAndTheBarAtTwoThirds) {
  loader::DisplayTable table(platform_, store_);
  PromptWatcher watcher([](HWND) { Key(VK_ESCAPE); });
  table.PromptOnDisplay(1);
  const PromptSeen& seen = watcher.Seen();
  ASSERT_TRUE(seen.found);
  // Both controls are centred on points taken from the display's full 1280 x 1024, without
  // subtracting the frame: the text on (640, 341) and the bar on (640, 682). A text 200 wide would
  // start at 540.
  EXPECT_EQ(seen.text.x, 1280 / 2 - seen.textSize.cx / 2);
  EXPECT_EQ(seen.text.y, 1024 / 3 - seen.textSize.cy / 2);
  EXPECT_EQ(seen.bar.x, 1280 / 2 - seen.barSize.cx / 2);
  EXPECT_EQ(seen.bar.y, 2 * 1024 / 3 - seen.barSize.cy / 2);
}

// Windows suggests a rectangle scaled for the new DPI, and its dialog manager may already have
// applied it (Wine does neither); the prompt covers its display again.
TEST_F(DisplaysTest, TheDpiChangingKeepsThePromptOnItsDisplay) {
  struct Case {
    const char* name;
    int32_t display;
    UINT dpi;
    RECT suggested;
  };
  // The first two rectangles are the display's size scaled by dpi/96: 1280 x 1024 at 144 gives
  // 1920 x 1536, so the right edge is -1280 + 1920 = 640. The third keeps 96 dpi and changes only
  // the position.
  const Case cases[] = {
      {"150 % on the left display", 1, 144, {-1280, 0, 640, 1536}},
      {"75 % on the primary display", 0, 72, {0, 0, 768, 576}},
      {"moved onto the next display", 0, 96, {1024, 0, 2048, 768}},
  };
  loader::DisplayTable table(platform_, store_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT after{};
    PromptWatcher watcher([&](HWND prompt) {
      RECT suggested = c.suggested;
      // Moves the prompt away first, in the dialog manager's place. Without this a prompt that
      // ignored the message would still be on its display and pass.
      SetWindowPos(prompt, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      // Sending across threads returns only once the prompt's thread has handled the message, so
      // the local rectangle stays valid throughout and the position read next is the final one.
      SendMessageA(prompt, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                   reinterpret_cast<LPARAM>(&suggested));
      GetWindowRect(prompt, &after);
      Key(VK_ESCAPE);
    });
    EXPECT_EQ(table.PromptOnDisplay(c.display), -2);
    // Joining here also makes `after`, written by the watcher's thread, ready to read.
    ASSERT_TRUE(watcher.Seen().found);
    const ui::Rect covered = testing_support::kThreeMonitors[static_cast<size_t>(c.display)];
    EXPECT_EQ((ui::Rect{after.left, after.top, after.right, after.bottom}), covered);
  }
}

TEST_F(DisplaysTest, KeysEndThePromptWithoutATouchPoint) {
  loader::DisplayTable table(platform_, store_);
  for (auto [key, result] : {std::pair{VK_ESCAPE, -2}, std::pair{VK_RETURN, 1}}) {
    SCOPED_TRACE(key);
    // The init capture copies the key, since C++17 does not let a lambda capture a structured
    // binding by name.
    PromptWatcher watcher([key = key](HWND) { Key(static_cast<WORD>(key)); });
    EXPECT_EQ(table.PromptOnDisplay(0), result);
    EXPECT_TRUE(watcher.Seen().found);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_FALSE(table.GetTouchPoint(x, y));
  }
}

TEST_F(DisplaysTest, NobodyAnsweringTimesOutAfterTenSeconds) {
  loader::DisplayTable table(platform_, store_);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(table.PromptOnDisplay(0), -1);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // The prompt may not end early; the four seconds above ten allow for creating the window and a
  // slow machine.
  EXPECT_GE(elapsed.count(), 10000);
  EXPECT_LT(elapsed.count(), 14000);
  int32_t x = 0;
  int32_t y = 0;
  EXPECT_FALSE(table.GetTouchPoint(x, y));
}

}  // namespace
}  // namespace wine_tests

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Read after InitGoogleTest, which removes the flags it recognises, so the layout's name is the
  // first argument left. Without one the layout stays "three".
  if (argc > 1) wine_tests::g_layout = argv[1];
  return RUN_ALL_TESTS();
}
