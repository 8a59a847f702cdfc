// The real Pelmar.exe with the simulated driver's DLLs, watched through the real window system.

#include <gtest/gtest.h>

#include <string>

#include "loader/resources/resource.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/WindowShot.h"

namespace wine_tests {
namespace {

constexpr char kCaption[] = "Norvik Optimized Configuration Loader";
constexpr char kDialogClass[] = "#32770";
constexpr char kDriverFolder[] = "C:\\Program Files\\HalvoTouchWorks";
constexpr char kMarker[] = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran";
constexpr char kOneUsbFifteenInchScreen[] =
    R"({"screen_info_result":0,"screens":[{"diagnostics":1,"size_answer":[48,36]}]})";
constexpr DWORD kAppearTimeoutMs = 10000;
constexpr DWORD kEndTimeoutMs = 10000;
constexpr DWORD kPollMs = 20;
constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryMs = 500;
constexpr DWORD kPastTheLoadDelayMs = 2500;

// Build folders are host paths; Wine shows the host's root as drive Z:.
std::string WindowsPath(std::string hostPath) {
  for (char& c : hostPath) {
    if (c == '/') c = '\\';
  }
  return "Z:" + hostPath;
}

std::string PelmarPath() {
#ifdef PELMAR_EXE
  return WindowsPath(PELMAR_EXE);
#else
  return "";
#endif
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::string& path, const std::string& content) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(written, content.size());
}

class PelmarEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pelmar_ = PelmarPath();
    if (pelmar_.empty() || !Exists(pelmar_)) GTEST_SKIP() << "Pelmar.exe is not built";

    std::string temp(MAX_PATH + 1, '\0');
    temp.resize(GetTempPathA(static_cast<DWORD>(temp.size()), temp.data()));
    driverState_ = temp + "pelmar-e2e-driver.json";
    ASSERT_NO_FATAL_FAILURE(WriteFile(driverState_, kOneUsbFifteenInchScreen));
    // Pelmar inherits this process's environment, and with it the driver's state file.
    ASSERT_TRUE(SetEnvironmentVariableA("HALVO_DRIVER_STATE", driverState_.c_str()));

    CreateDirectoryA(kDriverFolder, nullptr);
    ASSERT_NO_FATAL_FAILURE(WriteFile(kMarker, "left from an earlier run"));
  }

  void TearDown() override {
    if (process_.hProcess != nullptr) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, kEndTimeoutMs);
      }
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    DeleteFileA(kMarker);
    if (!driverState_.empty()) DeleteFileA(driverState_.c_str());
  }

  void Start(const std::string& arguments) {
    std::string commandLine = "\"" + pelmar_ + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    // Wine now and then refuses a start right after another process ended (internal error
    // 1359); a few more tries tell that apart from a program that cannot start.
    bool started = false;
    for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
      if (attempt > 0) Sleep(kStartRetryMs);
      started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process_) != 0;
    }
    ASSERT_TRUE(started) << "CreateProcessA failed with " << GetLastError();
  }

  // Pelmar's main dialog once it is up: found by class and caption, made by our child, and
  // visible, which a dialog becomes only after its initialisation.
  HWND WaitForMainDialog() {
    const ULONGLONG deadline = GetTickCount64() + kAppearTimeoutMs;
    while (GetTickCount64() < deadline) {
      HWND dialog = FindWindowA(kDialogClass, kCaption);
      DWORD owner = 0;
      if (dialog != nullptr) GetWindowThreadProcessId(dialog, &owner);
      if (dialog != nullptr && owner == process_.dwProcessId && IsWindowVisible(dialog)) {
        return dialog;
      }
      if (WaitForSingleObject(process_.hProcess, kPollMs) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  bool WaitForEnd() {
    return WaitForSingleObject(process_.hProcess, kEndTimeoutMs) == WAIT_OBJECT_0;
  }

  std::string pelmar_;
  std::string driverState_;
  PROCESS_INFORMATION process_{};
};

bool ControlVisible(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr && IsWindowVisible(control);
}

TEST_F(PelmarEndToEndTest, DebugShowsTheServiceButtonsAndWaitsForTheUser) {
  ASSERT_NO_FATAL_FAILURE(Start("DEBUG"));
  HWND dialog = WaitForMainDialog();
  ASSERT_NE(dialog, nullptr) << "no main dialog within " << kAppearTimeoutMs << " ms";

  EXPECT_TRUE(ControlVisible(dialog, IDC_LOAD_BUTTON));
  EXPECT_TRUE(ControlVisible(dialog, IDC_ENVIRONMENT_BUTTON));
  EXPECT_TRUE(ControlVisible(dialog, IDC_ALIGNMENT_BUTTON));
  EXPECT_FALSE(ControlVisible(dialog, IDC_SETTINGS_BUTTON));
  EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_LOAD_PROGRESS, PBM_GETPOS, 0, 0), 10);
  EXPECT_FALSE(Exists(kMarker)) << "the dialog deletes the marker when it starts";

  // Painted, and Pelmar back in its message loop, before the shot.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  WaitForInputIdle(process_.hProcess, kAppearTimeoutMs);
  WindowShot shot(dialog);
  EXPECT_GT(shot.Width(), 0);
  EXPECT_GT(shot.DistinctColours(), 2u) << "the shot shows more than a blank window";
  const std::string artifacts = WindowsPath(SUITE_ARTIFACT_DIR);
  CreateDirectoryA(artifacts.c_str(), nullptr);
  EXPECT_TRUE(shot.Save(artifacts + "\\pelmar-debug.bmp"));

  // Past the moment the load would start and end the dialog without DEBUG.
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, kPastTheLoadDelayMs), WAIT_TIMEOUT)
      << "in debug mode nothing happens until a button is clicked";
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_LOAD_PROGRESS, PBM_GETPOS, 0, 0), 10);

  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(WaitForEnd()) << "Pelmar did not end after Cancel";
  EXPECT_FALSE(Exists(kMarker)) << "no load ran, so no marker";
}

TEST_F(PelmarEndToEndTest, WithoutOptionsItEndsByItselfAfterTwoSeconds) {
  ASSERT_NO_FATAL_FAILURE(Start(""));
  HWND dialog = WaitForMainDialog();
  ASSERT_NE(dialog, nullptr) << "no main dialog within " << kAppearTimeoutMs << " ms";
  const ULONGLONG shown = GetTickCount64();
  EXPECT_FALSE(ControlVisible(dialog, IDC_LOAD_BUTTON));
  EXPECT_FALSE(Exists(kMarker)) << "the dialog deletes the marker when it starts";

  ASSERT_TRUE(WaitForEnd()) << "Pelmar did not end by itself";
  const ULONGLONG ran = GetTickCount64() - shown;
  EXPECT_GE(ran, 1500u) << "the load waits for its two-second timer";
  EXPECT_LE(ran, 6000u);
  EXPECT_FALSE(Exists(kMarker)) << "the timer ends the dialog; no load has run to leave a marker";
}

}  // namespace
}  // namespace wine_tests
