// Pelmar's two service dialogs opened from the real main dialog in debug mode, against the
// simulated driver's DLLs with two screens, on two monitors: the primary at 0,0 and a 1280 x 1024
// monitor left of it. What the user would read is taken from the real controls.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/StateFile.h"
#include "loader/resources/resource.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/PelmarDriverState.h"
#include "tests/wine/PelmarPaths.h"
#include "tests/wine/PelmarProcess.h"

namespace wine_tests {
namespace {

constexpr char kReportCaption[] = "Touch Environment Information";
constexpr char kAlignmentCaption[] = "Video Alignment Adjustment";
// The limit applies to each wait on its own: for a dialog to appear, for a closed one to go, and
// for the process to end.
constexpr DWORD kAppearTimeoutMs = 10000;

// Items are read in UTF-16, the controls' own form: read as 8-bit text across processes, they
// corrupted this process's heap under Wine (UTF-16 text past the buffer).
std::string ItemText(HWND control, UINT lengthMessage, UINT textMessage, WPARAM index) {
  const LRESULT length = SendMessageW(control, lengthMessage, index, 0);
  // LB_ERR and CB_ERR are negative, so a missing item must be caught before the length is cast to
  // size_t, where -1 would become a huge size.
  if (length < 0) return "<none>";
  // The reported length leaves out the terminating null, which the control still writes, so the
  // buffer has one more character until the resize below cuts it off.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(control, textMessage, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  // The report's and the list's texts are ASCII.
  return std::string(text.begin(), text.end());
}

// Taking the message numbers as parameters lets one loop read both list boxes and combo boxes. An
// error count of -1 gives an empty vector.
std::vector<std::string> Items(HWND control, UINT countMessage, UINT lengthMessage,
                               UINT textMessage) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageA(control, countMessage, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    items.push_back(ItemText(control, lengthMessage, textMessage, static_cast<WPARAM>(i)));
  }
  return items;
}

std::string EditText(HWND dialog, int id) {
  std::string text(256, '\0');
  // WM_GETTEXT's size includes the terminating null, so at most 255 characters are read. The
  // returned length excludes it.
  const LRESULT length = SendDlgItemMessageA(dialog, id, WM_GETTEXT, text.size(),
                                             reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// What a click on a button sends its dialog.
void Click(HWND dialog, int id) {
  // Sent, not posted: the call returns once the dialog has handled the click, so a test can read
  // the results on its next line.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class ServiceDialogsTest : public ::testing::Test {
 protected:
  // The driver state and libraries are in place before Pelmar starts. If a step skips or fails,
  // main_ stays null and state_ may be empty; TearDown still runs and checks both.
  void SetUp() override {
    if (PelmarPath().empty()) GTEST_SKIP() << "Pelmar.exe is not built";
    sim::DriverSetup driver;
    // The last argument is the X offset the tests read back. The values differ, 100 and 110, so a
    // mix-up of the two screens shows.
    driver.screens = {IdentifiedScreen(1, 48, 36, 100), IdentifiedScreen(2, 0x27, 0x1E, 110)};
    state_ = ShareDriverState("service-dialogs-driver.json", driver);
    ASSERT_TRUE(state_.has_value());
    ASSERT_TRUE(InstallDriverLibraries());
    ASSERT_TRUE(pelmar_.Start(PelmarPath(), "DEBUG"));
    main_ = pelmar_.WaitForDialog(kMainCaption, kAppearTimeoutMs);
    ASSERT_NE(main_, nullptr) << "no main dialog";
    const std::string artifacts = WindowsPath(SUITE_ARTIFACT_DIR);
    CreateDirectoryA(artifacts.c_str(), nullptr);
    artifacts_ = artifacts + "\\";
  }

  void TearDown() override {
    if (main_ != nullptr) {
      PostMessageA(main_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      EXPECT_TRUE(pelmar_.WaitForEnd(kAppearTimeoutMs)) << "Pelmar did not end after Cancel";
    }
    if (state_) DeleteFileA(state_->path().c_str());
  }

  // Clicks the main dialog's button and waits for the dialog it opens.
  HWND Open(int button, const char* caption) {
    // Posted, because the main dialog may not return from this click until the opened dialog
    // closes; a sent message would then block the test before it could look for that dialog.
    PostMessageA(main_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main_, button)));
    HWND dialog = pelmar_.WaitForDialog(caption, kAppearTimeoutMs);
    if (dialog != nullptr) {
      EXPECT_EQ(GetWindow(dialog, GW_OWNER), main_);
      EXPECT_FALSE(IsWindowEnabled(main_)) << "the main dialog is disabled while it runs";
    }
    return dialog;
  }

  // Returns only after the window is gone or the wait has run out, so the caller can then check
  // the main dialog.
  void Close(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(pelmar_.WaitUntilGone(dialog, kAppearTimeoutMs));
  }

  PelmarProcess pelmar_;
  std::optional<driver::StateFile> state_;
  HWND main_ = nullptr;
  std::string artifacts_;
};

TEST_F(ServiceDialogsTest, ReportListsBothMonitorsAndBothScreens) {
  HWND report = Open(IDC_ENVIRONMENT_BUTTON, kReportCaption);
  ASSERT_NE(report, nullptr);

  const std::vector<std::string> lines =
      Items(GetDlgItem(report, IDC_ENVIRONMENT_LIST), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
  // An assertion, since the fixed indexes below would read past the end of a shorter list.
  ASSERT_EQ(lines.size(), 37u);
  EXPECT_EQ(lines[0], "Number of Active Display Monitors : 2");
  // The desktop starts at -1280, so the primary's left edge at 0 lies 1280 pixels in. With a
  // primary 1024 wide that is 1280 / 2304, or 5/9. The text is compared exactly, rounded digits
  // included.
  EXPECT_EQ(lines[7], " X Axis left % from left      :  55.555558%");
  EXPECT_EQ(lines[13], " Display Resolution           : 1280x1024");
  EXPECT_EQ(lines[14], " Virtual Screen Position      : -1280x0");
  EXPECT_EQ(lines[22], "Number of Touch Screens : 2");
  EXPECT_EQ(lines[24], "Hardware : 15\" USB");
  EXPECT_EQ(lines[25], " Virtual Screen Boundary      : 2x3 -- 1021x765");
  EXPECT_EQ(lines[31], "Hardware : 12\" RS-232");
  EXPECT_EQ(lines[33], " X Offset                     : 110");
  EXPECT_TRUE(pelmar_.SaveShot(report, artifacts_ + "environment-report.bmp"));

  Close(report);
  EXPECT_TRUE(IsWindowEnabled(main_));
}

TEST_F(ServiceDialogsTest, AlignmentListsTheScreensInOrderAndTrySendsTheEdits) {
  HWND alignment = Open(IDC_ALIGNMENT_BUTTON, kAlignmentCaption);
  ASSERT_NE(alignment, nullptr);
  HWND list = GetDlgItem(alignment, IDC_SCREEN_LIST);
  // Sorting would put the 12" screen before the 15" one, so the order expected below can't come
  // from the sort.
  ASSERT_NE(GetWindowLongPtrA(list, GWL_STYLE) & CBS_SORT, 0) << "the list sorts what is added";

  EXPECT_EQ(Items(list, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT),
            (std::vector<std::string>{"15\" USB", "12\" RS-232"}));
  EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(EditText(alignment, IDC_OFFSET_X_EDIT), "100");
  EXPECT_TRUE(pelmar_.SaveShot(alignment, artifacts_ + "video-alignment.bmp"));

  // The user picks the second screen and enters an offset.
  SendMessageA(list, CB_SETCURSEL, 1, 0);
  // CB_SETCURSEL doesn't notify the parent as a user's choice does, so the test sends the
  // notification itself.
  SendMessageA(alignment, WM_COMMAND, MAKEWPARAM(IDC_SCREEN_LIST, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(EditText(alignment, IDC_OFFSET_X_EDIT), "110");
  SetDlgItemTextA(alignment, IDC_OFFSET_X_EDIT, "-200");
  // The emptied field checks that no text isn't taken as 0: after Try, both the control and the
  // driver state hold 3000.
  SetDlgItemTextA(alignment, IDC_HALVO_DY_EDIT, "");
  Click(alignment, IDC_TRY_BUTTON);

  EXPECT_EQ(EditText(alignment, IDC_OFFSET_X_EDIT), "-200");
  EXPECT_EQ(EditText(alignment, IDC_HALVO_DY_EDIT), "3000");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(alignment, IDC_TRY_BUTTON)));
  // Loaded again after Try, to see what reached the driver state: the edits belong to the second
  // screen, index 1, and the first must keep its 100.
  const std::optional<sim::DriverSetup> state = state_->Load();
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->screens.at(1).calibration.OffsetX, -200);
  EXPECT_EQ(state->screens.at(1).calibration.HalvoDy, 3000);
  EXPECT_EQ(state->screens.at(0).calibration.OffsetX, 100);

  Close(alignment);
}

}  // namespace
}  // namespace wine_tests
