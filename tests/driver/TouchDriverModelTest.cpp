/*
 * Exercises the in-memory driver model: reading and writing the blocks of a screen, mapping
 * touches, refusing bad calls and injecting faults. Screen(seed) builds recognizable screens, so a
 * test can tell which one a value came from. ExpectEveryOperationRefuses is the shared check for
 * the three ways a call can fail whatever its data: an unknown screen index, a configured fault
 * and a driver that is not installed. It looks at the returned status, the caller's blocks and the
 * model's state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DriverOperation.h"
#include "sim/driver/TouchDriverModel.h"

namespace sim {
namespace {

// The seed shifts at least one value in each block, so no block of one screen matches that of
// another. Screen(100), for example, has HalvoDx 4100, OffsetY -120, mouse mode 103 and
// diagnostics 101.
ScreenSetup Screen(int32_t seed) {
  ScreenSetup s;
  s.calibration.HalvoDx = 4000 + seed;
  s.calibration.OffsetY = -20 - seed;
  s.calibration.DriverWords[5] = 77 + seed;
  s.boundary = {1023 + seed, seed, 767 + seed, seed, {11, 12}, 2};
  s.beep = {1, 1000 + seed, 50 + seed};
  s.drag_delay = {{seed, 2, 3}};
  s.right_click_on_hold = {{1, 2, 3, 4, 5, 6, seed}};
  s.mouse_mode = static_cast<uint16_t>(3 + seed);
  s.diagnostics = 1 + seed;
  return s;
}

// Compares all bytes of two blocks, the driver's own words included, so a field added to a block
// is covered without a change here. Padding, if a block had some, would count too.
template <typename Block>
bool SameBytes(const Block& a, const Block& b) {
  return std::memcmp(&a, &b, sizeof(Block)) == 0;
}

// Each test gets a fresh model with seed 0 at index 0 and seed 100 at index 1, so changes made by
// one test do not reach the next.
class TouchDriverModelTest : public ::testing::Test {
 protected:
  TouchDriverModel model_{DriverSetup{0, {Screen(0), Screen(100)}, {}}};
};

TEST_F(TouchDriverModelTest, ScreenInfoReportsTheScreenCount) {
  // Starts at a value the model would not report, so a call that returned 0 without writing the
  // count would be noticed.
  int32_t count = -7;
  EXPECT_EQ(model_.GetScreenInfo(count), 0);
  EXPECT_EQ(count, 2);
}

// A non-zero screen_info_result is returned as it is, and the one screen that exists is not
// reported.
TEST(TouchDriverModelFailure, FailingScreenInfoReturnsItsResultAndLeavesTheCount) {
  TouchDriverModel model(DriverSetup{5, {Screen(0)}, {}});
  int32_t count = -7;
  EXPECT_EQ(model.GetScreenInfo(count), 5);
  EXPECT_EQ(count, -7);
}

// Reads screen 1, so a model that ignored the index and answered from screen 0 would fail: it
// would give HalvoDx 4000 instead of 4100. Gets hand out the driver's own words as well, which the
// byte comparison includes.
TEST_F(TouchDriverModelTest, GetsFillEachBlockOfTheNamedScreen) {
  const ScreenSetup expected = Screen(100);
  halvo::Calibration calibration{};
  halvo::Boundary boundary{};
  halvo::Beep beep{};
  halvo::DragDelay drag{};
  halvo::RightClickOnHold hold{};
  uint16_t mode = 0;
  EXPECT_EQ(model_.GetCalibrationData(calibration, 1), 0);
  EXPECT_EQ(model_.GetTouchBoundary(boundary, 1), 0);
  EXPECT_EQ(model_.GetBeep(beep, 1), 0);
  EXPECT_EQ(model_.GetDragDelay(drag, 1), 0);
  EXPECT_EQ(model_.GetRightClickOnHold(hold, 1), 0);
  EXPECT_EQ(model_.GetMouseMode(mode, 1), 0);
  EXPECT_TRUE(SameBytes(calibration, expected.calibration));
  EXPECT_TRUE(SameBytes(boundary, expected.boundary));
  EXPECT_TRUE(SameBytes(beep, expected.beep));
  EXPECT_TRUE(SameBytes(drag, expected.drag_delay));
  EXPECT_TRUE(SameBytes(hold, expected.right_click_on_hold));
  EXPECT_EQ(mode, expected.mouse_mode);
}

TEST_F(TouchDriverModelTest, SetsTakeEffectAtOnceOnTheNamedScreenOnly) {
  const ScreenSetup next = Screen(5000);
  EXPECT_EQ(model_.SetTouchBoundary(next.boundary, 0), 0);
  EXPECT_EQ(model_.SetBeep(next.beep, 0), 0);
  EXPECT_EQ(model_.SetDragDelay(next.drag_delay, 0), 0);
  EXPECT_EQ(model_.SetRightClickOnHold(next.right_click_on_hold, 0), 0);
  EXPECT_EQ(model_.SetMouseMode(next.mouse_mode, 0), 0);
  EXPECT_EQ(model_.SetCalibrationData(next.calibration, 0), 0);

  // Boundary and calibration are compared field by field because a set does not take over the
  // driver's own words: DriverWords[5] is 5077 in the new calibration but stays 77 in the model.
  // The other blocks have no such words and can be compared whole.
  const ScreenSetup& now = model_.Screens()[0];
  EXPECT_EQ(now.boundary.MaxX, next.boundary.MaxX);
  EXPECT_EQ(now.boundary.MinY, next.boundary.MinY);
  EXPECT_TRUE(SameBytes(now.beep, next.beep));
  EXPECT_TRUE(SameBytes(now.drag_delay, next.drag_delay));
  EXPECT_TRUE(SameBytes(now.right_click_on_hold, next.right_click_on_hold));
  EXPECT_EQ(now.mouse_mode, next.mouse_mode);
  EXPECT_EQ(now.calibration.HalvoDx, next.calibration.HalvoDx);
  EXPECT_EQ(now.calibration.OffsetY, next.calibration.OffsetY);

  // Reads through the driver call too, so the change is seen by a caller and not just in the
  // model's own state.
  halvo::Boundary read{};
  model_.GetTouchBoundary(read, 0);
  EXPECT_EQ(read.MaxX, next.boundary.MaxX);

  const ScreenSetup untouched = Screen(100);
  EXPECT_TRUE(SameBytes(model_.Screens()[1].boundary, untouched.boundary));
  EXPECT_TRUE(SameBytes(model_.Screens()[1].calibration, untouched.calibration));
}

// A caller may hand back a block with altered driver words. The ordinary fields are taken, so MaxX
// becomes 500, but the -1 values are dropped and the words keep 11 and 77.
TEST_F(TouchDriverModelTest, SetsKeepTheDriversOwnWords) {
  halvo::Boundary boundary = Screen(0).boundary;
  boundary.DriverWords[0] = -1;
  boundary.MaxX = 500;
  halvo::Calibration calibration = Screen(0).calibration;
  calibration.DriverWords[5] = -1;
  model_.SetTouchBoundary(boundary, 0);
  model_.SetCalibrationData(calibration, 0);
  EXPECT_EQ(model_.Screens()[0].boundary.MaxX, 500);
  EXPECT_EQ(model_.Screens()[0].boundary.DriverWords[0], 11);
  EXPECT_EQ(model_.Screens()[0].calibration.DriverWords[5], 77);
}

// The argument is wider than the stored mode. Cutting 0x10000 down to sixteen bits would quietly
// store 0, so the call has to fail and leave the mode at 3, while 0xFFFF just fits.
TEST_F(TouchDriverModelTest, MouseModeWiderThanSixteenBitsIsRefused) {
  EXPECT_NE(model_.SetMouseMode(0x10000, 0), 0);
  EXPECT_EQ(model_.Screens()[0].mouse_mode, 3);
  EXPECT_EQ(model_.SetMouseMode(0xFFFF, 0), 0);
  EXPECT_EQ(model_.Screens()[0].mouse_mode, 0xFFFF);
}

TEST_F(TouchDriverModelTest, DiagnosticsReportTheInterfaceAtByteFour) {
  halvo::DiagnosticsBuffer buffer;
  // Filled with a pattern so that bytes the model fails to write show up; Header and Rest[86] have
  // to become zero.
  std::memset(&buffer, 0xAB, sizeof buffer);
  EXPECT_EQ(model_.GetDiagnosticsData(buffer, 1), 0);
  int32_t at_four = 0;
  // Copying from byte offset 4 pins the memory layout, which a check through the member name alone
  // would not. The expected 101 is the diagnostics value of Screen(100).
  std::memcpy(&at_four, reinterpret_cast<const char*>(&buffer) + 4, sizeof at_four);
  EXPECT_EQ(at_four, 101);
  EXPECT_EQ(buffer.Header, 0);
  EXPECT_EQ(buffer.Rest[86], 0);
}

// Each coordinate is Min plus the fraction times (Max - Min), using the boundary last set and not
// the one the model started with. Both ends are inclusive: 1024 + 1.0 * 1023 = 2047. For y, 0.5 *
// 767 = 383.5 becomes 383.
TEST_F(TouchDriverModelTest, TouchMapsThePanelOntoTheCurrentBoundary) {
  halvo::Boundary band{2047, 1024, 767, 0, {}, 2};
  model_.SetTouchBoundary(band, 0);
  EXPECT_EQ(model_.TouchAt(0, 0.0, 0.0), (TouchDriverModel::Point{1024, 0}));
  EXPECT_EQ(model_.TouchAt(0, 1.0, 1.0), (TouchDriverModel::Point{2047, 767}));
  // Truncated toward zero: 1024 + 0.5 * 1023 = 1535.5.
  EXPECT_EQ(model_.TouchAt(0, 0.5, 0.5), (TouchDriverModel::Point{1535, 383}));
  // Index 2 is the first one past the two screens; a touch there gives no point at all.
  EXPECT_FALSE(model_.TouchAt(2, 0.5, 0.5).has_value());
}

// Every operation on screen `bad` refuses: a non-zero status (`status` where given), the
// caller's block as it was, the driver's state as it was.
void ExpectEveryOperationRefuses(TouchDriverModel& model, int32_t bad,
                                 std::optional<int32_t> status = std::nullopt) {
  // A copy, not a reference, since it has to keep the old state while the calls below run on the
  // model.
  const DriverSetup before = model.State();

  halvo::Calibration calibration;
  halvo::Boundary boundary;
  halvo::Beep beep;
  halvo::DragDelay drag;
  halvo::RightClickOnHold hold;
  halvo::DiagnosticsBuffer diagnostics;
  halvo::TouchSetPacket packet;
  // This pattern fits in sixteen bits, so SetMouseMode cannot fail for its width and hide a
  // missing refusal.
  uint16_t mode = 0x5A5A;
  // The blocks serve as output for the gets and as input for the sets. The pattern reveals a get
  // that wrote something, and because it differs from the screens' real values, a set that got
  // through would change the state visibly.
  std::memset(&calibration, 0x5A, sizeof calibration);
  std::memset(&boundary, 0x5A, sizeof boundary);
  std::memset(&beep, 0x5A, sizeof beep);
  std::memset(&drag, 0x5A, sizeof drag);
  std::memset(&hold, 0x5A, sizeof hold);
  std::memset(&diagnostics, 0x5A, sizeof diagnostics);
  std::memset(&packet, 0x5A, sizeof packet);
  // The two packet calls find their screen inside the packet, so the index goes in after the fill
  // and before the copy used for comparison.
  packet.Screen = bad;
  const halvo::TouchSetPacket packet_before = packet;

  // The lambdas capture by reference and all work on the same blocks; nothing runs until the loop
  // below. GetScreenInfo is absent because it takes no screen, so callers that care about it check
  // it themselves.
  const std::vector<std::pair<std::string, std::function<int32_t()>>> calls = {
      {"GetTouchBoundary", [&] { return model.GetTouchBoundary(boundary, bad); }},
      {"SetTouchBoundary", [&] { return model.SetTouchBoundary(boundary, bad); }},
      {"GetBeep", [&] { return model.GetBeep(beep, bad); }},
      {"SetBeep", [&] { return model.SetBeep(beep, bad); }},
      {"GetDragDelay", [&] { return model.GetDragDelay(drag, bad); }},
      {"SetDragDelay", [&] { return model.SetDragDelay(drag, bad); }},
      {"GetMouseMode", [&] { return model.GetMouseMode(mode, bad); }},
      {"SetMouseMode", [&] { return model.SetMouseMode(mode, bad); }},
      {"GetRightClickOnHold", [&] { return model.GetRightClickOnHold(hold, bad); }},
      {"SetRightClickOnHold", [&] { return model.SetRightClickOnHold(hold, bad); }},
      {"GetCalibrationData", [&] { return model.GetCalibrationData(calibration, bad); }},
      {"SetCalibrationData", [&] { return model.SetCalibrationData(calibration, bad); }},
      {"GetDiagnosticsData", [&] { return model.GetDiagnosticsData(diagnostics, bad); }},
      {"SendTouchsetCommand", [&] { return model.SendTouchsetCommand(packet); }},
      {"GetTouchsetResponse", [&] { return model.GetTouchsetResponse(packet); }},
  };
  for (const auto& [name, call] : calls) {
    const int32_t result = call();
    EXPECT_NE(result, 0) << name;
    // Without an expected status, any non-zero result counts as a refusal.
    if (status) {
      EXPECT_EQ(result, *status) << name;
    }
  }

  halvo::Calibration c0;
  std::memset(&c0, 0x5A, sizeof c0);
  EXPECT_TRUE(SameBytes(calibration, c0));
  EXPECT_EQ(boundary.MaxX, 0x5A5A5A5A);
  EXPECT_EQ(beep.Duration, 0x5A5A5A5A);
  EXPECT_EQ(drag.Words[2], 0x5A5A5A5A);
  EXPECT_EQ(hold.Words[6], 0x5A5A5A5A);
  EXPECT_EQ(mode, 0x5A5A);
  EXPECT_EQ(diagnostics.Interface, 0x5A5A5A5A);
  EXPECT_TRUE(SameBytes(packet, packet_before));
  // Does nothing for a model without screens, which lets the same check run on an empty driver.
  for (size_t i = 0; i < before.screens.size(); ++i) {
    EXPECT_TRUE(SameBytes(model.Screens()[i].calibration, before.screens[i].calibration));
    EXPECT_TRUE(SameBytes(model.Screens()[i].boundary, before.screens[i].boundary));
    EXPECT_TRUE(SameBytes(model.Screens()[i].beep, before.screens[i].beep));
    EXPECT_EQ(model.Screens()[i].mouse_mode, before.screens[i].mouse_mode);
  }
}

// With a screen index the driver does not know.
class BadScreenIndexTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(BadScreenIndexTest, EveryOperationRefusesAndTouchesNothing) {
  TouchDriverModel model(DriverSetup{0, {Screen(0), Screen(100)}, {}});
  ExpectEveryOperationRefuses(model, GetParam());
}

// Gives each known operation a fault that is bound to screen 1, fires from the first call and has
// no limit. The calls on screen 1 must return 0x77, while screen 0 keeps working. The count query
// has no screen, so a fault bound to one does not match it.
TEST(TouchDriverModelFaults, AFailingOperationReturnsItsStatusAndTouchesNothing) {
  std::vector<DriverFault> faults;
  for (std::string_view name : platform::driver_operation::kAll) {
    faults.push_back(DriverFault{std::string(name), 0x77, 1, 1, std::nullopt});
  }
  TouchDriverModel model(DriverSetup{0, {Screen(0), Screen(100)}, faults});
  ExpectEveryOperationRefuses(model, 1, 0x77);
  int32_t count = -5;
  EXPECT_EQ(model.GetScreenInfo(count), 0) << "a fault on screen 1 leaves the count query alone";
  EXPECT_EQ(count, 2);
  halvo::Beep beep{};
  EXPECT_EQ(model.GetBeep(beep, 0), 0) << "nor screen 0";
  EXPECT_EQ(beep.Frequency, 1000);
}

// The fault starts at call 2 and fires once, so the results run 0, -4, 0.
TEST(TouchDriverModelFaults, AFailingScreenCountLeavesTheCount) {
  TouchDriverModel model(DriverSetup{0, {Screen(0)}, {{"HalvoGetScreenInfo", -4, {}, 2, 1}}});
  int32_t count = -5;
  EXPECT_EQ(model.GetScreenInfo(count), 0);
  EXPECT_EQ(count, 1);
  // Reset because the first call stored 1; otherwise the failing call could not be shown to leave
  // the count alone.
  count = -5;
  EXPECT_EQ(model.GetScreenInfo(count), -4) << "the second call fails";
  EXPECT_EQ(count, -5);
  EXPECT_EQ(model.GetScreenInfo(count), 0) << "and only that one";
}

// The two lists run in parallel and must have the same length, because the test indexes the second
// by positions in the first.
struct FaultWindow {
  const char* name;
  DriverFault fault;
  std::vector<int32_t> screens;  // the screen of each call, in order
  std::vector<bool> failing;     // whether each call fails
};

void PrintTo(const FaultWindow& c, std::ostream* out) { *out << c.name; }

class FaultWindowTest : public ::testing::TestWithParam<FaultWindow> {};

// A single model sees the whole sequence, since the fault's count builds up from call to call.
// Each row uses status 9 for its fault, which the comparison relies on.
TEST_P(FaultWindowTest, CountsTheCallsItAppliesToFromOne) {
  const FaultWindow& c = GetParam();
  TouchDriverModel model(DriverSetup{0, {Screen(0), Screen(100)}, {c.fault}});
  for (size_t i = 0; i < c.screens.size(); ++i) {
    halvo::Beep beep{};
    EXPECT_EQ(model.SetBeep(beep, c.screens[i]), c.failing[i] ? 9 : 0) << "call " << i + 1;
  }
}

// A fault without a screen counts calls on all screens together: starting at 2 with a limit of 2,
// it hits calls 2 and 3, then stops. A fault bound to screen 1 counts only calls there. In 0, 1,
// 0, 1, 1, 0 those are calls 2, 4 and 5, so "from the second" means calls 4 and 5 fail. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Windows, FaultWindowTest,
    ::testing::Values(
        FaultWindow{"Always", {"HalvoSetBeep", 9, {}, 1, {}}, {0, 1, 0}, {true, true, true}},
        FaultWindow{"FromTheSecondTwice",
                    {"HalvoSetBeep", 9, {}, 2, 2},
                    {0, 1, 0, 1, 0},
                    {false, true, true, false, false}},
        FaultWindow{"OneScreenCountsItsOwnCalls",
                    {"HalvoSetBeep", 9, 1, 2, {}},
                    {0, 1, 0, 1, 1, 0},
                    {false, false, false, true, true, false}},
        FaultWindow{
            "OtherOperationsDoNotCount", {"HalvoGetBeep", 9, {}, 1, {}}, {0, 1}, {false, false}}),
    [](const ::testing::TestParamInfo<FaultWindow>& param_info) { return param_info.param.name; });

// The screen answers from its second size query on. The first send fails and does not count, so
// the next send is query number one and its response still has 0 in byte 3; had the failure been
// counted, 48 would appear there.
TEST(TouchDriverModelFaults, AFailingTouchSetCommandIsNeitherAnsweredNorCounted) {
  ScreenSetup screen;
  screen.size_answer = std::array<uint8_t, 2>{48, 36};
  screen.answer_on_attempt = 2;
  TouchDriverModel model(DriverSetup{0, {screen}, {{"HalvoIF_SendTouchsetCommand", 3, {}, 1, 1}}});
  halvo::TouchSetPacket packet{};
  packet.Bytes[0] = TouchDriverModel::kCommandPrefix;
  packet.Bytes[1] = TouchDriverModel::kCommandSize;
  EXPECT_EQ(model.SendTouchsetCommand(packet), 3);
  halvo::TouchSetPacket response{};
  EXPECT_EQ(model.GetTouchsetResponse(response), 0);
  EXPECT_EQ(response.Bytes[1], 0) << "nothing was queued";
  EXPECT_EQ(model.SendTouchsetCommand(packet), 0);
  EXPECT_EQ(model.GetTouchsetResponse(response), 0);
  EXPECT_EQ(response.Bytes[3], 0) << "the failed command was not the first size query";
}

// A failed read must not use up the response: the next read still delivers the size, 48 and 36.
TEST(TouchDriverModelFaults, AFailingTouchSetReadLeavesTheResponseQueued) {
  ScreenSetup screen;
  screen.size_answer = std::array<uint8_t, 2>{48, 36};
  TouchDriverModel model(DriverSetup{0, {screen}, {{"HalvoIF_GetTouchsetResponse", 3, {}, 1, 1}}});
  halvo::TouchSetPacket packet{};
  packet.Bytes[0] = TouchDriverModel::kCommandPrefix;
  packet.Bytes[1] = TouchDriverModel::kCommandSize;
  ASSERT_EQ(model.SendTouchsetCommand(packet), 0);
  halvo::TouchSetPacket response;
  std::memset(&response, 0x5A, sizeof response);
  // The pattern would otherwise be an unknown screen index, and the read would be refused for that
  // instead of by the fault.
  response.Screen = 0;
  const halvo::TouchSetPacket untouched = response;
  EXPECT_EQ(model.GetTouchsetResponse(response), 3);
  EXPECT_TRUE(SameBytes(response, untouched));
  EXPECT_EQ(model.GetTouchsetResponse(response), 0);
  EXPECT_EQ(response.Bytes[3], 48);
  EXPECT_EQ(response.Bytes[4], 36);
}

// Two screens make 0 and 1 the valid indexes. The values are one below, the first two above, and
// both ends of the 32-bit range, where a check that narrows or adds to the index could wrap
// around.
INSTANTIATE_TEST_SUITE_P(Indexes, BadScreenIndexTest,
                         ::testing::Values(-1, 2, 3, INT32_MIN, INT32_MAX));

// Having no screens is not a failure in itself: the count query succeeds and reports 0, and only
// calls that name a screen are refused.
TEST(TouchDriverModelNoScreens, ADriverWithoutScreensRefusesEveryScreen) {
  TouchDriverModel model(DriverSetup{});
  int32_t count = -1;
  EXPECT_EQ(model.GetScreenInfo(count), 0);
  EXPECT_EQ(count, 0);
  halvo::Beep beep{};
  EXPECT_NE(model.GetBeep(beep, 0), 0);
}

// A driver that is not installed fails every call as the loading adapter does when the libraries
// are missing, leaving the count, the blocks and the state alone; so does a driver holding screens
// (a state file that says so) or faults, which never fire.
TEST(TouchDriverModelNotInstalled, EveryCallFailsAsNotLoaded) {
  // The run with screens shows that existing data does not matter: indexes 0 and 1 are present but
  // still refused, and the fault's 0x77 must not replace the not-loaded status.
  for (const bool withScreens : {false, true}) {
    SCOPED_TRACE(withScreens ? "with screens" : "without");
    DriverSetup setup;
    setup.installed = false;
    if (withScreens) {
      setup.screens = {Screen(0), Screen(100)};
      setup.faults = {{"HalvoGetBeep", 0x77, {}, 1, {}}};
    }
    TouchDriverModel model(setup);
    int32_t count = -5;
    EXPECT_EQ(model.GetScreenInfo(count), platform::TouchDriver::kNotLoaded);
    EXPECT_EQ(count, -5);
    // Index 2 is unknown in both runs, yet it must give the not-loaded status like the others, so
    // that condition takes precedence over the index check.
    for (const int32_t screen : {0, 1, 2}) {
      ExpectEveryOperationRefuses(model, screen, platform::TouchDriver::kNotLoaded);
    }
  }
}

}  // namespace
}  // namespace sim
