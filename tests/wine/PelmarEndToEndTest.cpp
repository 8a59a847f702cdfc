// The real Pelmar.exe with the simulated driver's DLLs in the driver's folder, watched through
// the real window system.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "driver/StateFile.h"
#include "loader/resources/resource.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/PelmarPaths.h"
#include "tests/wine/PelmarProcess.h"

namespace wine_tests {
namespace {

constexpr char kCaption[] = "Norvik Optimized Configuration Loader";
constexpr char kConfigFile[] = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";
// Its boundary and beep differ from what a load leaves, so a load shows in the file.
constexpr char kOneUsbFifteenInchScreen[] = R"({"screen_info_result":0,"screens":[{
  "diagnostics":1,"size_answer":[48,36],
  "boundary":{"MaxX":1000,"MinX":10,"MaxY":700,"MinY":10,"Mode":1},
  "beep":{"Function":0,"Frequency":800,"Duration":30}}]})";
constexpr int32_t kConfiguredFrequency = 1234;
constexpr int32_t kConfiguredHalvoDx = 0x0FA0;
constexpr char kConfiguration[] =
    "; written by the test\r\nFrequency=1234\r\n15USB_HALVODX=0FA0\r\n15USB_HALVODY=0F80\r\n";
constexpr DWORD kAppearTimeoutMs = 10000;
constexpr DWORD kEndTimeoutMs = 10000;
constexpr DWORD kPollMs = 20;
constexpr DWORD kPastTheLoadDelayMs = 2500;
constexpr DWORD kLoadTimeoutMs = 10000;
// The load moves the bar from where the dialog put it by one step of 80 per screen.
constexpr int kShownProgress = 10;
constexpr int kOneScreenStep = 80;

// The screen as a load onto the one display leaves it: 2 pixels inside the display, with the
// configuration file's values.
void ExpectConfiguredForTheScreen(const sim::ScreenSetup& screen) {
  const int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const int32_t height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(screen.boundary.MinX, 2);
  EXPECT_EQ(screen.boundary.MaxX, width - 2);
  EXPECT_EQ(screen.boundary.MinY, 2);
  EXPECT_EQ(screen.boundary.MaxY, height - 2);
  EXPECT_EQ(screen.boundary.Mode, 2);
  EXPECT_EQ(screen.calibration.Active, 1);
  EXPECT_EQ(screen.calibration.Mode, 2);
  EXPECT_EQ(screen.calibration.ResolutionX, width);
  EXPECT_EQ(screen.calibration.ResolutionY, height);
  EXPECT_EQ(screen.calibration.HalvoDx, kConfiguredHalvoDx);
  EXPECT_EQ(screen.beep.Frequency, kConfiguredFrequency);
}

void ExpectUntouched(const sim::ScreenSetup& screen) {
  EXPECT_EQ(screen.boundary.MinX, 10);
  EXPECT_EQ(screen.boundary.MaxX, 1000);
  EXPECT_EQ(screen.boundary.Mode, 1);
  EXPECT_EQ(screen.calibration.Active, 0);
  EXPECT_EQ(screen.beep.Frequency, 800);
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

    ASSERT_TRUE(InstallDriverLibraries());
    ASSERT_NO_FATAL_FAILURE(WriteFile(kMarker, "left from an earlier run"));
    ASSERT_NO_FATAL_FAILURE(WriteFile(kConfigFile, kConfiguration));
  }

  void TearDown() override {
    process_.reset();  // a Pelmar still running is ended first
    DeleteFileA(kMarker);
    DeleteFileA(kConfigFile);
    RemoveDriverLibraries();
    if (!driverState_.empty()) DeleteFileA(driverState_.c_str());
  }

  void Start(const std::string& arguments) {
    process_ = std::make_unique<PelmarProcess>();
    ASSERT_TRUE(process_->Start(pelmar_, arguments))
        << "CreateProcessA failed with " << GetLastError();
  }

  HWND WaitForMainDialog() { return process_->WaitForDialog(kCaption, kAppearTimeoutMs); }

  bool WaitForEnd() { return process_->WaitForEnd(kEndTimeoutMs); }

  // The driver's only screen as the state file holds it now.
  std::optional<sim::ScreenSetup> DriverScreen() const {
    std::optional<sim::DriverSetup> state = driver::StateFile(driverState_).Load();
    if (!state || state->screens.size() != 1) return std::nullopt;
    return state->screens[0];
  }

  std::string pelmar_;
  std::string driverState_;
  std::unique_ptr<PelmarProcess> process_;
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

  const std::string artifacts = WindowsPath(SUITE_ARTIFACT_DIR);
  CreateDirectoryA(artifacts.c_str(), nullptr);
  EXPECT_TRUE(process_->SaveShot(dialog, artifacts + "\\pelmar-debug.bmp"))
      << "no shot, or one of a blank window";

  // Past the moment the load would start and end the dialog without DEBUG.
  EXPECT_FALSE(process_->WaitForEnd(kPastTheLoadDelayMs))
      << "in debug mode nothing happens until a button is clicked";
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_LOAD_PROGRESS, PBM_GETPOS, 0, 0), 10);

  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(WaitForEnd()) << "Pelmar did not end after Cancel";
  EXPECT_FALSE(Exists(kMarker)) << "no load ran, so no marker";
  const std::optional<sim::ScreenSetup> screen = DriverScreen();
  ASSERT_TRUE(screen.has_value()) << "unreadable driver state " << driverState_;
  ExpectUntouched(*screen);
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
  EXPECT_EQ(FileSize(kMarker), std::optional<ULONGLONG>(0)) << "the load leaves an empty marker";
  const std::optional<sim::ScreenSetup> screen = DriverScreen();
  ASSERT_TRUE(screen.has_value()) << "unreadable driver state " << driverState_;
  ExpectConfiguredForTheScreen(*screen);
}

// A press where the button is on the screen, as a user's click arrives.
void ClickAt(POINT desktop) {
  SetCursorPos(desktop.x, desktop.y);
  INPUT inputs[2]{};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

TEST_F(PelmarEndToEndTest, DebugLoadButtonLoadsAndTheDialogStays) {
  ASSERT_NO_FATAL_FAILURE(Start("DEBUG"));
  HWND dialog = WaitForMainDialog();
  ASSERT_NE(dialog, nullptr) << "no main dialog within " << kAppearTimeoutMs << " ms";
  process_->WaitUntilIdle(kAppearTimeoutMs);
  ASSERT_FALSE(Exists(kMarker));
  std::optional<sim::ScreenSetup> screen = DriverScreen();
  ASSERT_TRUE(screen.has_value());
  ExpectUntouched(*screen);

  RECT button{};
  ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, IDC_LOAD_BUTTON), &button));
  ClickAt({(button.left + button.right) / 2, (button.top + button.bottom) / 2});

  const ULONGLONG deadline = GetTickCount64() + kLoadTimeoutMs;
  while (!Exists(kMarker) && GetTickCount64() < deadline) Sleep(kPollMs);
  ASSERT_TRUE(Exists(kMarker)) << "the click ran no load within " << kLoadTimeoutMs << " ms";
  EXPECT_EQ(FileSize(kMarker), std::optional<ULONGLONG>(0));
  screen = DriverScreen();
  ASSERT_TRUE(screen.has_value());
  ExpectConfiguredForTheScreen(*screen);

  // The technician's load leaves the dialog up, its bar one step on from where it stood.
  EXPECT_FALSE(process_->WaitForEnd(kPastTheLoadDelayMs));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_LOAD_PROGRESS, PBM_GETPOS, 0, 0),
            kShownProgress + kOneScreenStep);

  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(WaitForEnd()) << "Pelmar did not end after Cancel";
  EXPECT_TRUE(Exists(kMarker)) << "closing the dialog keeps the marker";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `from` copied to `to` and marked as an image of the other architecture (x64 and x86 swapped in
// the file header's machine field), which Windows refuses to load into this process as it
// refuses a 32-bit library in a 64-bit one. False when `from` is no image.
bool CopyAsOtherArchitecture(const std::string& from, const std::string& to) {
  std::string image = ReadAll(from);
  constexpr size_t kHeaderOffsetAt = 0x3C;
  uint32_t header = 0;
  if (image.size() < kHeaderOffsetAt + sizeof header) return false;
  std::memcpy(&header, image.data() + kHeaderOffsetAt, sizeof header);
  uint16_t machine = 0;
  if (header + 4 + sizeof machine > image.size() ||
      image.compare(header, 4, std::string("PE\0\0", 4)) != 0) {
    return false;
  }
  std::memcpy(&machine, image.data() + header + 4, sizeof machine);
  const uint16_t other =
      machine == IMAGE_FILE_MACHINE_AMD64 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
  std::memcpy(image.data() + header + 4, &other, sizeof other);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << image;
  out.close();
  return static_cast<bool>(out);
}

// A driver folder without a usable driver is a driver that finds no screen: Pelmar starts, says
// so in its message, ends with 0 when it is answered, and writes nothing: not the driver's state,
// not the marker.
TEST_F(PelmarEndToEndTest, WithoutAUsableDriverItSaysNoScreensWereFoundAndEndsWithZero) {
  const std::string pubif = InDriverFolder(kPubIfLibrary);
  const struct {
    const char* driver;
    std::function<bool()> layOut;
  } cases[] = {
      {"none", [] { return true; }},
      {"HalvoPubIf.dll lacking HalvoSetBeep",
       [&pubif] {
         return InstallDriverLibraries() &&
                CopyFileA(WindowsPath(PUBIF_LACKING_SETBEEP).c_str(), pubif.c_str(), FALSE);
       }},
      {"HalvoPubIf.dll of the other architecture",
       [&pubif] {
         return InstallDriverLibraries() &&
                CopyAsOtherArchitecture(WindowsPath(HALVO_PUBIF_DLL), pubif);
       }},
      {"only HalvoPubIf.dll", [&pubif] {
         return InstallDriverLibraries() && DeleteFileA(InDriverFolder(kIntfLibrary).c_str());
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("driver: ") + c.driver);
    RemoveDriverLibraries();
    ASSERT_TRUE(c.layOut());
    const std::string stateBefore = ReadAll(driverState_);
    ASSERT_FALSE(stateBefore.empty());

    ASSERT_NO_FATAL_FAILURE(Start(""));
    const std::optional<std::string> message =
        process_->AnswerMessageBox("No Touch Screens Found!", kAppearTimeoutMs);
    ASSERT_TRUE(message.has_value()) << "no message within " << kAppearTimeoutMs << " ms";
    EXPECT_EQ(*message,
              "No touch screens were found! Please verify that the touch driver is installed.");
    ASSERT_TRUE(WaitForEnd()) << "Pelmar did not end after the message";
    EXPECT_EQ(process_->ExitCode(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadAll(driverState_), stateBefore);
    EXPECT_FALSE(Exists(kMarker)) << "no load ran";
  }
  // The same folder with the whole driver: Pelmar loads it from there.
  ASSERT_TRUE(InstallDriverLibraries());
  ASSERT_NO_FATAL_FAILURE(Start(""));
  ASSERT_NE(WaitForMainDialog(), nullptr);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(process_->ExitCode(), std::optional<DWORD>(0));
  const std::optional<sim::ScreenSetup> screen = DriverScreen();
  ASSERT_TRUE(screen.has_value());
  ExpectConfiguredForTheScreen(*screen);
}

}  // namespace
}  // namespace wine_tests
