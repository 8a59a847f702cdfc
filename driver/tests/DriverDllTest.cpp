/*
 * Calls the exported functions of both driver DLLs through LoadedDriver, with a state file that is
 * prepared, broken or absent, and judges them by their status, their output or the file read back.
 * The order inside a test matters: the DLLs read their state on the first call, so whatever
 * chooses or fills the file has to come before it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "driver/tests/LoadedDriver.h"
#include "sim/driver/DriverStateJson.h"

namespace driver {
namespace {

using GetScreenInfo = std::remove_pointer_t<decltype(&HalvoGetScreenInfo)>;
using GetTouchBoundary = std::remove_pointer_t<decltype(&HalvoGetTouchBoundary)>;
using SetTouchBoundary = std::remove_pointer_t<decltype(&HalvoSetTouchBoundary)>;
using GetBeep = std::remove_pointer_t<decltype(&HalvoGetBeep)>;
using SetBeep = std::remove_pointer_t<decltype(&HalvoSetBeep)>;
using SetDragDelay = std::remove_pointer_t<decltype(&HalvoSetDragDelay)>;
using SetMouseMode = std::remove_pointer_t<decltype(&HalvoSetMouseMode)>;
using GetMouseMode = std::remove_pointer_t<decltype(&HalvoGetMouseMode)>;
using SetRightClickOnHold = std::remove_pointer_t<decltype(&HalvoSetRightClickOnHold)>;
using GetCalibrationData = std::remove_pointer_t<decltype(&HalvoGetCalibrationData)>;
using SetCalibrationData = std::remove_pointer_t<decltype(&HalvoSetCalibrationData)>;
using GetDiagnosticsData = std::remove_pointer_t<decltype(&HalvoIF_GetDiagnosticsData)>;
using SendTouchsetCommand = std::remove_pointer_t<decltype(&HalvoIF_SendTouchsetCommand)>;
using GetTouchsetResponse = std::remove_pointer_t<decltype(&HalvoIF_GetTouchsetResponse)>;

// Two screens side by side, X 0 to 1023 and 1024 to 2047, with different diagnostics, sizes and
// boundaries, so that an answer from the wrong screen shows. The tests rely on screen 0 being the
// USB one and screen 1 the serial one.
sim::DriverSetup TwoScreens() {
  sim::DriverSetup setup;
  sim::ScreenSetup usb;
  usb.diagnostics = halvo::kDiagnosticsUsb;
  usb.size_answer = std::array<uint8_t, 2>{48, 36};
  usb.mounted_on = 0;
  // The maximum comes before the minimum in this block: MaxX 1023, MinX 0, then MaxY 767.
  usb.boundary = {1023, 0, 767, 0, {}, 2};
  usb.beep = {1, 1000, 50};
  usb.calibration.HalvoDx = 4000;
  sim::ScreenSetup serial;
  serial.diagnostics = halvo::kDiagnosticsSerial;
  serial.size_answer = std::array<uint8_t, 2>{39, 30};
  // The first size query gets no size and the second gets 39 and 30, which the TouchSet test below
  // counts on.
  serial.answer_on_attempt = 2;
  serial.boundary = {2047, 1024, 767, 0, {}, 2};
  serial.mouse_mode = 7;
  setup.screens = {usb, serial};
  return setup;
}

// Looks for the plain names: a 32-bit stdcall export may otherwise carry a decorated one, such as
// _HalvoGetBeep@8 for two four-byte arguments.
TEST(DriverDll, ExportsEveryDriverFunctionByItsName) {
  LoadedDriver driver(TwoScreens());
  ASSERT_TRUE(driver.loaded());
  for (const char* name :
       {"HalvoGetScreenInfo", "HalvoGetTouchBoundary", "HalvoSetTouchBoundary", "HalvoGetBeep",
        "HalvoSetBeep", "HalvoGetDragDelay", "HalvoSetDragDelay", "HalvoGetMouseMode",
        "HalvoSetMouseMode", "HalvoGetRightClickOnHold", "HalvoSetRightClickOnHold",
        "HalvoGetCalibrationData", "HalvoSetCalibrationData", "HalvoIF_GetDiagnosticsData",
        "HalvoIF_SendTouchsetCommand", "HalvoIF_GetTouchsetResponse"}) {
    EXPECT_NE(driver.Find(name), nullptr) << name;
  }
}

TEST(DriverDll, GetsReportTheStateFile) {
  LoadedDriver driver(TwoScreens());
  ASSERT_TRUE(driver.loaded());
  int32_t count = -1;
  EXPECT_EQ(driver.Get<GetScreenInfo>("HalvoGetScreenInfo")(nullptr, &count), 0);
  EXPECT_EQ(count, 2);
  halvo::Boundary boundary{};
  // Screen 1 is asked because its MinX of 1024 differs from both zeroed memory and screen 0.
  EXPECT_EQ(driver.Get<GetTouchBoundary>("HalvoGetTouchBoundary")(&boundary, 1), 0);
  EXPECT_EQ(boundary.MinX, 1024);
  EXPECT_EQ(boundary.MaxX, 2047);
  uint16_t mode = 0;
  EXPECT_EQ(driver.Get<GetMouseMode>("HalvoGetMouseMode")(&mode, 1), 0);
  EXPECT_EQ(mode, 7);
  halvo::Calibration calibration{};
  EXPECT_EQ(driver.Get<GetCalibrationData>("HalvoGetCalibrationData")(&calibration, 0), 0);
  EXPECT_EQ(calibration.HalvoDx, 4000);
  halvo::DiagnosticsBuffer diagnostics{};
  EXPECT_EQ(driver.Get<GetDiagnosticsData>("HalvoIF_GetDiagnosticsData")(&diagnostics, 1), 0);
  EXPECT_EQ(diagnostics.Interface, halvo::kDiagnosticsSerial);
}

// Each set reaches the state file before the call returns.
struct SetCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  std::function<int32_t(const LoadedDriver&)> set;
  std::function<bool(const sim::ScreenSetup&)> written;
};

// GoogleTest finds this by its name and signature; without it a failure would print the case as
// raw bytes.
void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

class DriverDllSetTest : public ::testing::TestWithParam<SetCase> {};

// Each case changes screen 1 alone. The checks at the end pin values on both screens that no case
// sets, so a save that dropped or swapped them fails.
TEST_P(DriverDllSetTest, IsWrittenThroughAtOnceKeepingEverythingElse) {
  LoadedDriver driver(TwoScreens());
  ASSERT_TRUE(driver.loaded());
  ASSERT_EQ(GetParam().set(driver), 0);
  // Read from disk through StateFile, not asked of the driver, which would answer from memory even
  // if nothing had been saved.
  const std::optional<sim::DriverSetup> state = driver.state().Load();
  ASSERT_TRUE(state.has_value());
  ASSERT_EQ(state->screens.size(), 2u);
  EXPECT_TRUE(GetParam().written(state->screens[1]));
  EXPECT_EQ(state->screens[1].answer_on_attempt, 2);
  EXPECT_EQ(state->screens[1].diagnostics, halvo::kDiagnosticsSerial);
  EXPECT_EQ(state->screens[0].boundary.MaxX, 1023);
  EXPECT_EQ(state->screens[0].mounted_on, 0);
  EXPECT_EQ(state->screens[0].size_answer, (std::array<uint8_t, 2>{48, 36}));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DriverDllSetTest,
    ::testing::Values(SetCase{"Boundary",
                              [](const LoadedDriver& d) {
                                // Cuts the screen to its left and top halves: MaxX goes from 2047
                                // to 1535 and MaxY from 767 to 383.
                                const halvo::Boundary b{1535, 1024, 383, 0, {}, 2};
                                return d.Get<SetTouchBoundary>("HalvoSetTouchBoundary")(&b, 1);
                              },
                              [](const sim::ScreenSetup& s) {
                                return s.boundary.MaxX == 1535 && s.boundary.MaxY == 383;
                              }},
                      SetCase{"Beep",
                              [](const LoadedDriver& d) {
                                const halvo::Beep b{1, 2500, 80};
                                return d.Get<SetBeep>("HalvoSetBeep")(&b, 1);
                              },
                              [](const sim::ScreenSetup& s) {
                                return s.beep.Frequency == 2500 && s.beep.Duration == 80;
                              }},
                      SetCase{"DragDelay",
                              [](const LoadedDriver& d) {
                                // The last of the three words is the one checked, so a block
                                // copied short would show.
                                const halvo::DragDelay b{{4, 5, 6}};
                                return d.Get<SetDragDelay>("HalvoSetDragDelay")(&b, 1);
                              },
                              [](const sim::ScreenSetup& s) { return s.drag_delay.Words[2] == 6; }},
                      SetCase{"MouseMode",
                              [](const LoadedDriver& d) {
                                // The largest mode that 16 bits hold; 0x10000, one more, is
                                // refused in the test further down.
                                return d.Get<SetMouseMode>("HalvoSetMouseMode")(0xFFFFu, 1);
                              },
                              [](const sim::ScreenSetup& s) { return s.mouse_mode == 0xFFFF; }},
                      SetCase{"RightClickOnHold",
                              [](const LoadedDriver& d) {
                                const halvo::RightClickOnHold b{{1, 2, 3, 4, 5, 6, 7}};
                                return d.Get<SetRightClickOnHold>("HalvoSetRightClickOnHold")(&b,
                                                                                              1);
                              },
                              [](const sim::ScreenSetup& s) {
                                return s.right_click_on_hold.Words[6] == 7;
                              }},
                      SetCase{"Calibration",
                              [](const LoadedDriver& d) {
                                halvo::Calibration b{};
                                // A negative offset shows that the sign survives the trip through
                                // JSON.
                                b.OffsetX = -1024;
                                b.Active = 1;
                                return d.Get<SetCalibrationData>("HalvoSetCalibrationData")(&b, 1);
                              },
                              [](const sim::ScreenSetup& s) {
                                return s.calibration.OffsetX == -1024 && s.calibration.Active == 1;
                              }}),
    [](const ::testing::TestParamInfo<SetCase>& param_info) { return param_info.param.name; });

TEST(DriverDll, RefusedCallsLeaveTheStateFileAlone) {
  LoadedDriver driver(TwoScreens());
  ASSERT_TRUE(driver.loaded());
  const std::string before = sim::DriverStateJson::Write(*driver.state().Load()).dump();
  const halvo::Boundary b{1, 1, 1, 1, {}, 2};
  // With two screens the valid indexes are 0 and 1, so 2 is the first past the end and -1 the
  // first below.
  EXPECT_NE(driver.Get<SetTouchBoundary>("HalvoSetTouchBoundary")(&b, 2), 0);
  EXPECT_NE(driver.Get<SetTouchBoundary>("HalvoSetTouchBoundary")(&b, -1), 0);
  EXPECT_NE(driver.Get<SetTouchBoundary>("HalvoSetTouchBoundary")(nullptr, 0), 0);
  EXPECT_NE(driver.Get<SetMouseMode>("HalvoSetMouseMode")(0x10000u, 0), 0);
  EXPECT_NE(driver.Get<GetScreenInfo>("HalvoGetScreenInfo")(nullptr, nullptr), 0);
  EXPECT_NE(driver.Get<GetDiagnosticsData>("HalvoIF_GetDiagnosticsData")(nullptr, 0), 0);
  EXPECT_NE(driver.Get<SendTouchsetCommand>("HalvoIF_SendTouchsetCommand")(nullptr), 0);
  // Both sides pass through the same Write and dump, so the whole state is compared, not just the
  // fields the calls aimed at.
  EXPECT_EQ(sim::DriverStateJson::Write(*driver.state().Load()).dump(), before);
}

// A missing or broken state file is a driver that reports failure, never a crash.
class DriverDllWithoutStateTest : public ::testing::TestWithParam<std::optional<std::string>> {};

// A DLL that finds no usable state must still load and answer; DriverInstance then runs on a setup
// whose screen count query returns kNoState.
TEST_P(DriverDllWithoutStateTest, ReportsFailure) {
  LoadedDriver driver(GetParam().value_or(""), GetParam().has_value());
  ASSERT_TRUE(driver.loaded());
  int32_t count = -1;
  EXPECT_NE(driver.Get<GetScreenInfo>("HalvoGetScreenInfo")(nullptr, &count), 0);
  // A failed query must leave the caller's count as it was.
  EXPECT_EQ(count, -1);
  halvo::Beep beep{};
  EXPECT_NE(driver.Get<GetBeep>("HalvoGetBeep")(&beep, 0), 0);
  // A failed set does not reach Changed(), and Changed() itself saves nothing when no state was
  // loaded.
  EXPECT_NE(driver.Get<SetBeep>("HalvoSetBeep")(&beep, 0), 0);
  halvo::TouchSetPacket packet{0, {'u', 'C'}};
  EXPECT_NE(driver.Get<SendTouchsetCommand>("HalvoIF_SendTouchsetCommand")(&packet), 0);
  if (!GetParam()) {
    EXPECT_EQ(GetFileAttributesA(driver.state_path().c_str()), INVALID_FILE_ATTRIBUTES)
        << "no state file is invented";
  }
}

// Among the cases are a missing file, text that is not JSON, JSON where screens is a number, and a
// fault with status 0. Since 0 means success, a fault carrying it has to make the whole state
// unusable.
INSTANTIATE_TEST_SUITE_P(Files, DriverDllWithoutStateTest,
                         ::testing::Values(std::nullopt, std::optional<std::string>("{not json"),
                                           std::optional<std::string>(R"({"screens": 3})"),
                                           std::optional<std::string>(
                                               R"({"screens": [{}], "faults": [
                                                   {"call": "HalvoGetBeep", "status": 0}]})"),
                                           std::optional<std::string>("")));

TEST(DriverDll, AnswersTheSizeQueryThroughTheLowLevelLibrary) {
  LoadedDriver driver(TwoScreens());
  ASSERT_TRUE(driver.loaded());
  auto send = driver.Get<SendTouchsetCommand>("HalvoIF_SendTouchsetCommand");
  auto read = driver.Get<GetTouchsetResponse>("HalvoIF_GetTouchsetResponse");
  std::vector<std::pair<int, int>> answers;
  // Two rounds, because screen 1 has answer_on_attempt 2: the first yields {0, 0} and the second
  // {39, 30}.
  for (int attempt = 0; attempt < 2; ++attempt) {
    halvo::TouchSetPacket packet{1, {'u', 'C', 0, 0, 0, 0, 0, 0}};
    ASSERT_EQ(send(&packet), 0);
    ASSERT_EQ(read(&packet), 0);
    EXPECT_EQ(packet.Screen, 1);
    // The size sits in bytes 3 and 4 of the response, which is read into the same packet that was
    // sent.
    answers.emplace_back(packet.Bytes[3], packet.Bytes[4]);
    read(&packet);
  }
  EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{0, 0}, {39, 30}}));
}

// Works only because the driver resolves its state on the first call: if that happened at load
// time, LoadedDriver's own file would be found.
TEST(DriverDll, WithoutTheVariableReadsTheStateNextToTheDll) {
  const std::string beside = LoadedDriver::TestFolder() + StateFile::kDefaultName;
  sim::DriverSetup three;
  // Three screens here against two in LoadedDriver's file, so the count tells which file was read.
  three.screens.resize(3);
  ASSERT_TRUE(StateFile(beside).Save(three));
  {
    LoadedDriver driver(TwoScreens());
    ASSERT_TRUE(driver.loaded());
    // LoadedDriver names its own file; take the name away before the first call.
    SetEnvironmentVariableA(StateFile::kEnvironmentVariable, nullptr);
    int32_t count = -1;
    EXPECT_EQ(driver.Get<GetScreenInfo>("HalvoGetScreenInfo")(nullptr, &count), 0);
    EXPECT_EQ(count, 3);
  }
  // Left in place, it would be the fallback state for a later run without the variable.
  std::remove(beside.c_str());
}

}  // namespace
}  // namespace driver
