#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "loader/touch/TouchScreenTable.h"
#include "tests/loader/PelmarRun.h"

namespace {

using testing_support::PelmarRun;
using testing_support::UsbScreen15;

std::vector<std::string> Operations(const std::vector<sim::DriverCall>& calls, size_t from = 0) {
  std::vector<std::string> names;
  for (size_t i = from; i < calls.size(); ++i) names.push_back(calls[i].operation);
  return names;
}

struct FlagsCase {
  std::string name;
  int32_t diagnostics;
  std::optional<std::array<uint8_t, 2>> answer;
  int answerOnAttempt;
  uint32_t flags;
  int64_t sleptMs;
};

class QueryHardwareFlagsTest : public testing::TestWithParam<FlagsCase> {};

TEST_P(QueryHardwareFlagsTest, SizeAndInterfaceAfterTheRightPauses) {
  const FlagsCase& c = GetParam();
  PelmarRun run;
  sim::ScreenSetup screen;
  screen.diagnostics = c.diagnostics;
  screen.size_answer = c.answer;
  screen.answer_on_attempt = c.answerOnAttempt;
  run.setup.driver.screens = {screen};

  loader::TouchScreenTable table(run.Computer().platform(), run.displays);

  ASSERT_EQ(table.ScreenCount(), 1);
  EXPECT_EQ(table.ScreenRecord(0).HardwareFlags, c.flags);
  EXPECT_EQ(run.Computer().clock().Now(), c.sleptMs);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, QueryHardwareFlagsTest,
    testing::Values(FlagsCase{"Usb15", 1, std::array<uint8_t, 2>{48, 36}, 1, 0x20002, 40},
                    FlagsCase{"Serial17", 2, std::array<uint8_t, 2>{53, 42}, 1, 0x10004, 40},
                    // One 100 ms pause, then the second attempt.
                    FlagsCase{"Serial12SecondAttempt", 2, std::array<uint8_t, 2>{0x27, 0x1E}, 2,
                              0x10001, 180},
                    FlagsCase{"ThirdAttempt", 1, std::array<uint8_t, 2>{48, 36}, 3, 0x20002, 320},
                    // No interface in the diagnostics: the size alone.
                    FlagsCase{"NeitherInterface", 7, std::array<uint8_t, 2>{48, 36}, 1, 0x2, 40},
                    // Three failures drop the interface bit, and the last pause is still taken.
                    FlagsCase{"NeverAnswers", 1, std::nullopt, 1, 16, 420},
                    FlagsCase{"AnswersTooLate", 2, std::array<uint8_t, 2>{48, 36}, 4, 16, 420},
                    // 19-inch screens are never recognised by the query.
                    FlagsCase{"UnknownSize", 1, std::array<uint8_t, 2>{0x3C, 0x30}, 1, 16, 420}),
    [](const testing::TestParamInfo<FlagsCase>& param) { return param.param.name; });

TEST(TouchScreenTableTest, QueryOutsideTheTableAsksNothing) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15()};
  loader::TouchScreenTable table(run.Computer().platform(), run.displays);
  const size_t before = run.Computer().touchDriver().Calls().size();

  EXPECT_EQ(table.QueryHardwareFlags(1), 0u);
  EXPECT_EQ(table.QueryHardwareFlags(-1), 0u);
  EXPECT_EQ(run.Computer().touchDriver().Calls().size(), before);
}

TEST(TouchScreenTableTest, FailedScreenQueryLeavesTheTableEmpty) {
  PelmarRun run;
  run.setup.driver.screen_info_result = 5;
  run.setup.driver.screens = {UsbScreen15(), UsbScreen15()};
  loader::TouchScreenTable table(run.Computer().platform(), run.displays);

  EXPECT_EQ(table.ScreenCount(), 0);
  EXPECT_EQ(Operations(run.Computer().touchDriver().Calls()),
            std::vector<std::string>{"HalvoGetScreenInfo"});
}

TEST(TouchScreenTableTest, ReadsEveryScreenFromTheDriverAndTheSystem) {
  PelmarRun run;
  sim::ScreenSetup first = UsbScreen15();
  first.boundary = {1023, 0, 767, 0, {5, 6}, 2};
  first.beep = {1, 1000, 50};
  first.drag_delay = {{7, 8, 9}};
  first.mouse_mode = 3;
  first.right_click_on_hold = {{1, 2, 3, 4, 5, 6, 7}};
  first.calibration.HalvoDx = 4000;
  first.calibration.DriverWords[5] = 99;
  sim::ScreenSetup second = UsbScreen15();
  second.diagnostics = 2;
  second.beep = {0, 2000, 10};
  run.setup.driver.screens = {first, second};
  run.setup.double_click_width = 6;
  run.setup.double_click_height = 8;
  run.setup.double_click_time = 450;

  loader::TouchScreenTable table(run.Computer().platform(), run.displays);

  ASSERT_EQ(table.ScreenCount(), 2);
  const loader::TouchScreenRecord& a = table.ScreenRecord(0);
  EXPECT_EQ(a.Boundary.MaxX, 1023);
  EXPECT_EQ(a.Boundary.DriverWords[1], 6);
  EXPECT_EQ(a.Beep.Frequency, 1000);
  EXPECT_EQ(a.DragDelay.Words[2], 9);
  EXPECT_EQ(a.MouseMode, 3);
  EXPECT_EQ(a.RightClickOnHold.Words[6], 7);
  EXPECT_EQ(a.Calibration.HalvoDx, 4000);
  EXPECT_EQ(a.Calibration.DriverWords[5], 99);
  EXPECT_EQ(table.ScreenRecord(1).HardwareFlags, 0x10002u);
  EXPECT_EQ(table.ScreenRecord(1).Beep.Frequency, 2000);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(table.ScreenRecord(i).DoubleClickWidth, 6);
    EXPECT_EQ(table.ScreenRecord(i).DoubleClickHeight, 8);
    EXPECT_EQ(table.ScreenRecord(i).DoubleClickTime, 450u);
  }
}

TEST(TouchScreenTableTest, ReadsEachScreenInTheDriversOrder) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15()};
  loader::TouchScreenTable table(run.Computer().platform(), run.displays);

  const std::vector<sim::DriverCall>& calls = run.Computer().touchDriver().Calls();
  std::vector<std::string> settings;
  for (const sim::DriverCall& call : calls) {
    if (call.operation.rfind("HalvoGet", 0) == 0) settings.push_back(call.operation);
  }
  EXPECT_EQ(settings,
            (std::vector<std::string>{"HalvoGetScreenInfo", "HalvoGetTouchBoundary", "HalvoGetBeep",
                                      "HalvoGetDragDelay", "HalvoGetMouseMode",
                                      "HalvoGetRightClickOnHold", "HalvoGetCalibrationData"}));
  // The size query runs before the settings are read.
  EXPECT_EQ(calls[1].operation, "HalvoIF_GetDiagnosticsData");
}

TEST(TouchScreenTableTest, ApplyWritesInOrderAndForcesActive) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15(), UsbScreen15()};
  loader::TouchScreenTable table(run.Computer().platform(), run.displays);
  sim::Computer& computer = run.Computer();

  for (int32_t i = 0; i < 2; ++i) {
    loader::TouchScreenRecord& record = table.ScreenRecord(i);
    record.Calibration.Active = 0;
    record.Calibration.OffsetX = -200 - i;
    record.Boundary.MinX = 2 + i;
    record.MouseMode = static_cast<uint16_t>(0x8001 + i);
    record.DoubleClickWidth = 10 + i;
    record.DoubleClickHeight = 20 + i;
    record.DoubleClickTime = 300u + static_cast<uint32_t>(i);
  }
  const size_t before = computer.touchDriver().Calls().size();
  table.ApplyScreenSettings(0);

  EXPECT_EQ(Operations(computer.touchDriver().Calls(), before),
            (std::vector<std::string>{"HalvoSetTouchBoundary", "HalvoSetBeep", "HalvoSetDragDelay",
                                      "HalvoSetMouseMode", "HalvoSetRightClickOnHold",
                                      "HalvoSetCalibrationData"}));
  EXPECT_EQ(table.ScreenRecord(0).Calibration.Active, 1);
  EXPECT_EQ(computer.driver().Screens()[0].calibration.Active, 1);
  EXPECT_EQ(computer.driver().Screens()[0].calibration.OffsetX, -200);
  EXPECT_EQ(computer.driver().Screens()[0].boundary.MinX, 2);
  EXPECT_EQ(computer.driver().Screens()[0].mouse_mode, 0x8001);
  EXPECT_EQ(computer.desktop().DoubleClickWidth(), 10);

  // The double-click settings are system-wide: the last screen applied wins.
  table.ApplyScreenSettings(1);
  EXPECT_EQ(computer.desktop().DoubleClickWidth(), 11);
  EXPECT_EQ(computer.desktop().DoubleClickHeight(), 21);
  EXPECT_EQ(computer.desktop().DoubleClickTime(), 301u);
  EXPECT_EQ(computer.driver().Screens()[1].calibration.OffsetX, -201);
}

TEST(TouchScreenTableTest, RereadDiscardsChanges) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15()};
  loader::TouchScreenTable table(run.Computer().platform(), run.displays);
  table.ScreenRecord(0).Beep.Frequency = 4321;

  table.ReadDriverSettings();

  ASSERT_EQ(table.ScreenCount(), 1);
  EXPECT_EQ(table.ScreenRecord(0).Beep.Frequency, 0);
}

}  // namespace
