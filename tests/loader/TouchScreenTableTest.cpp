/*
 * Checks how a TouchScreenTable fills its records from a simulated driver, how it writes them
 * back, and what becomes of settings the driver fails to give. A test fills run.setup, has
 * Computer() build the machine from it, and constructs the table, which reads the screens at once.
 * Results are then read from two places: touchDriver().Calls(), the log of operations, and
 * driver().Screens(), the settings the driver now holds. The failure tests put FailingGets between
 * the driver and the code under test, and pass the platform from On() to a table or to a whole
 * LoaderApp run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "loader/LoaderApp.h"
#include "loader/touch/TouchScreenTable.h"
#include "tests/loader/FailingGets.h"
#include "tests/loader/PelmarRun.h"

namespace {

using loader::DriverBlock;
using testing_support::FailingGets;
using testing_support::PelmarRun;
using testing_support::UsbScreen15;

// Lists the operation names in the log from index `from` on. Passing the log's length noted before
// a step leaves just what that step sent, so the reads made by the table's constructor drop out of
// the comparison.
std::vector<std::string> Operations(const std::vector<sim::DriverCall>& calls, size_t from = 0) {
  std::vector<std::string> names;
  for (size_t i = from; i < calls.size(); ++i) names.push_back(calls[i].operation);
  return names;
}

// One simulated screen and what constructing a table over it must yield. answerOnAttempt counts
// from 1, so 2 means the first size query gets no answer; sleptMs is the sum of all pauses.
struct FlagsCase {
  std::string name;
  int32_t diagnostics;
  std::optional<std::array<uint8_t, 2>> answer;
  int answerOnAttempt;
  uint32_t flags;
  int64_t sleptMs;
};

class QueryHardwareFlagsTest : public testing::TestWithParam<FlagsCase> {};

// The query is not called here directly: the table's constructor runs it. Comparing the clock with
// sleptMs works because simulated time starts at 0 and moves on with the pauses, so a missing or
// extra pause shows even when the flags are right.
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

// Each attempt costs 40 ms and each failed one 100 ms more: success on the third takes 140 + 140 +
// 40 = 320 ms, three failures 3 * 140 = 420 ms. The flags join an interface bit, 0x20000 for
// diagnostics 1 or 0x10000 for 2, to a size bit: 39 by 30 gives 1, 48 by 36 gives 2, 53 by 42
// gives 4. A size that matches none of these is retried like silence and ends as 16.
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

// With one screen the only valid index is 0, so 1 and -1 probe both sides of the range. The result
// is 0, which differs from the 16 of a screen that was asked but not recognised, and the unchanged
// log length proves that the driver was not called.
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
  // A result other than 0 stands for failure. Two screens are present all the same, so a count of
  // 0 can come only from heeding the result, and the single logged call shows that neither size
  // queries nor settings reads follow it.
  run.setup.driver.screen_info_result = 5;
  run.setup.driver.screens = {UsbScreen15(), UsbScreen15()};
  loader::TouchScreenTable table(run.Computer().platform(), run.displays);

  EXPECT_EQ(table.ScreenCount(), 0);
  EXPECT_EQ(Operations(run.Computer().touchDriver().Calls()),
            std::vector<std::string>{"HalvoGetScreenInfo"});
}

// The settings a driver gives, all of them different from what a load computes.
sim::ScreenSetup ScreenWithSettings() {
  sim::ScreenSetup screen = UsbScreen15();
  // MaxX comes first, and the inner braces are the DriverWords, so DriverWords[1] is 6. The load
  // tests rely on these words to show that a recomputed boundary keeps them.
  screen.boundary = {900, 30, 700, 40, {5, 6}, 1};
  screen.beep = {1, 1000, 50};
  screen.drag_delay = {{7, 8, 9}};
  screen.mouse_mode = 3;
  screen.right_click_on_hold = {{1, 2, 3, 4, 5, 6, 7}};
  // Eighteen single values and then the six DriverWords. HalvoDx is the third value, 4000, and
  // DriverWords[5] is the last, 16.
  screen.calibration = halvo::Calibration{7,
                                          1,
                                          4000,
                                          100,
                                          2,
                                          3000,
                                          200,
                                          0,
                                          1,
                                          1,
                                          800,
                                          600,
                                          800,
                                          600,
                                          0,
                                          0,
                                          0,
                                          0,
                                          {11, 12, 13, 14, 15, 16}};
  return screen;
}

// The last element of each word array is compared, so a block copied short would be noticed. The
// two screens differ in interface and beep, which exposes a record filled from the wrong screen.
TEST(TouchScreenTableTest, ReadsEveryScreenFromTheDriverAndTheSystem) {
  PelmarRun run;
  const sim::ScreenSetup first = ScreenWithSettings();
  sim::ScreenSetup second = UsbScreen15();
  // Diagnostics 2 with the 48 by 36 answer of UsbScreen15 gives 0x10000 + 0x2 = 0x10002.
  second.diagnostics = 2;
  second.beep = {0, 2000, 10};
  run.setup.driver.screens = {first, second};
  // These belong to the system and not to a screen, so both records must carry the same three
  // values.
  run.setup.double_click_width = 6;
  run.setup.double_click_height = 8;
  run.setup.double_click_time = 450;

  loader::TouchScreenTable table(run.Computer().platform(), run.displays);

  ASSERT_EQ(table.ScreenCount(), 2);
  const loader::TouchScreenRecord& a = table.ScreenRecord(0);
  EXPECT_EQ(a.Boundary.MaxX, 900);
  EXPECT_EQ(a.Boundary.DriverWords[1], 6);
  EXPECT_EQ(a.Beep.Frequency, 1000);
  EXPECT_EQ(a.DragDelay.Words[2], 9);
  EXPECT_EQ(a.MouseMode, 3);
  EXPECT_EQ(a.RightClickOnHold.Words[6], 7);
  EXPECT_EQ(a.Calibration.HalvoDx, 4000);
  EXPECT_EQ(a.Calibration.DriverWords[5], 16);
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
    // rfind with position 0 matches only at the start of the name. HalvoIF_GetDiagnosticsData
    // therefore falls out of this list, and its place is checked separately below.
    if (call.operation.rfind("HalvoGet", 0) == 0) settings.push_back(call.operation);
  }
  EXPECT_EQ(settings,
            (std::vector<std::string>{"HalvoGetScreenInfo", "HalvoGetTouchBoundary", "HalvoGetBeep",
                                      "HalvoGetDragDelay", "HalvoGetMouseMode",
                                      "HalvoGetRightClickOnHold", "HalvoGetCalibrationData"}));
  // The size query runs before the settings are read.
  EXPECT_EQ(calls[1].operation, "HalvoIF_GetDiagnosticsData");
}

// The order matters to callers that compare the log, and Active must be 1 after an apply whatever
// the record held, both in the driver and in the table's own copy.
TEST(TouchScreenTableTest, ApplyWritesInOrderAndForcesActive) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15(), UsbScreen15()};
  loader::TouchScreenTable table(run.Computer().platform(), run.displays);
  sim::Computer& computer = run.Computer();

  // Every value depends on i, so settings sent to the wrong screen would show. Active starts at 0
  // to prove that it is forced, OffsetX is negative to check the sign, and 0x8001 has the top bit
  // of a 16-bit mouse mode set, which must come through unchanged.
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
  // Taken after the constructor has read the screens and before the apply, so the comparison sees
  // the writes alone.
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

// A reread replaces the records instead of adding to them, so the count stays 1. The 4321 was
// never applied, and the frequency goes back to the 0 that UsbScreen15 leaves in the driver.
TEST(TouchScreenTableTest, RereadDiscardsChanges) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15()};
  loader::TouchScreenTable table(run.Computer().platform(), run.displays);
  table.ScreenRecord(0).Beep.Frequency = 4321;

  table.ReadDriverSettings();

  ASSERT_EQ(table.ScreenCount(), 1);
  EXPECT_EQ(table.ScreenRecord(0).Beep.Frequency, 0);
}

// Turns a calibration into 24 plain integers, so that one comparison covers every field, including
// those no test names. The static_assert stops the build if the structure changes size, since the
// memcpy would otherwise copy too little or read past its end.
std::array<int32_t, 24> WordsOf(const halvo::Calibration& calibration) {
  std::array<int32_t, 24> words{};
  static_assert(sizeof(words) == sizeof(calibration));
  std::memcpy(words.data(), &calibration, sizeof(words));
  return words;
}

// The setting operations that reached the driver for one screen, from call `from` on.
std::vector<std::string> SetsFor(const std::vector<sim::DriverCall>& calls, int32_t screen,
                                 size_t from = 0) {
  std::vector<std::string> names;
  for (size_t i = from; i < calls.size(); ++i) {
    // Both screens share one log, so the screen number has to match as well as the prefix.
    if (calls[i].screen == screen && calls[i].operation.starts_with("HalvoSet")) {
      names.push_back(calls[i].operation);
    }
  }
  return names;
}

// Listed in the order ApplyScreenSettings sends them. Calibration must stay last: a test below
// drops the final entry to get the list without it.
const std::vector<std::string> kEverySet = {"HalvoSetTouchBoundary",    "HalvoSetBeep",
                                            "HalvoSetDragDelay",        "HalvoSetMouseMode",
                                            "HalvoSetRightClickOnHold", "HalvoSetCalibrationData"};

// Pairs a block whose get is made to fail with the one write that must then be missing.
struct FailedGetCase {
  std::string name;
  DriverBlock block;
  std::string set;  // the operation that would write the block back
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the structure.
void PrintTo(const FailedGetCase& c, std::ostream* os) { *os << c.name; }

class FailedGetTest : public testing::TestWithParam<FailedGetCase> {};

// Only the screen whose get failed loses the write of that block, and only of that block.
TEST_P(FailedGetTest, ABlockTheDriverDidNotGiveIsNeverWrittenBack) {
  PelmarRun run;
  run.setup.driver.screens = {ScreenWithSettings(), ScreenWithSettings()};
  sim::Computer& computer = run.Computer();
  // Each failure is a pair of screen index and block, so screen 1 still gives all its blocks and
  // serves as the control.
  FailingGets driver(computer.platform().driver, {{0, GetParam().block}});
  platform::Platform platform = driver.On(computer.platform());
  loader::TouchScreenTable table(platform, run.displays);
  const size_t before = computer.touchDriver().Calls().size();

  table.ApplyScreenSettings(0);
  table.ApplyScreenSettings(1);

  // For the Beep case this leaves five names, with HalvoSetDragDelay directly after
  // HalvoSetTouchBoundary: the order of the other writes must not change.
  std::vector<std::string> expected = kEverySet;
  std::erase(expected, GetParam().set);
  EXPECT_EQ(SetsFor(computer.touchDriver().Calls(), 0, before), expected);
  EXPECT_EQ(SetsFor(computer.touchDriver().Calls(), 1, before), kEverySet);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FailedGetTest,
    testing::Values(FailedGetCase{"Boundary", DriverBlock::kBoundary, "HalvoSetTouchBoundary"},
                    FailedGetCase{"Beep", DriverBlock::kBeep, "HalvoSetBeep"},
                    FailedGetCase{"DragDelay", DriverBlock::kDragDelay, "HalvoSetDragDelay"},
                    FailedGetCase{"MouseMode", DriverBlock::kMouseMode, "HalvoSetMouseMode"},
                    FailedGetCase{"RightClickOnHold", DriverBlock::kRightClickOnHold,
                                  "HalvoSetRightClickOnHold"},
                    FailedGetCase{"Calibration", DriverBlock::kCalibration,
                                  "HalvoSetCalibrationData"}),
    [](const testing::TestParamInfo<FailedGetCase>& param) { return param.param.name; });

// One failed read of the calibration during a whole load: the screen keeps the driver's
// calibration word for word, while the file's beeper and the display's boundary still arrive.
TEST(TouchScreenTableTest, AFailedCalibrationReadKeepsTheDriversCalibrationThroughALoad) {
  PelmarRun run;
  run.setup.driver.screens = {ScreenWithSettings()};
  // The 15USB_ keys apply to this screen, because ScreenWithSettings starts from a 15-inch USB
  // one. Without the failed read they would replace the calibration words, so the test cannot pass
  // merely because the file had nothing to say.
  run.setup.files["C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"] =
      "Frequency=5\r\n15USB_HALVODX=1A2B\r\n15USB_OFFSETX=10\r\n";
  sim::Computer& computer = run.Computer();
  // A copy, because Screens() shows the driver's present state, which the run may change.
  const halvo::Calibration before = computer.driver().Screens()[0].calibration;
  FailingGets driver(computer.platform().driver, {{0, DriverBlock::kCalibration}});
  platform::Platform platform = driver.On(computer.platform());

  EXPECT_EQ(loader::LoaderApp(platform).Run(), 0);

  const sim::ScreenSetup& after = computer.driver().Screens()[0];
  EXPECT_EQ(WordsOf(after.calibration), WordsOf(before));
  EXPECT_EQ(after.beep.Frequency, 5);
  // The boundary is computed afresh, with MaxX going from 900 to 1022, while the driver's own word
  // 6 is carried over. This shows that one failed block does not hold up the others.
  EXPECT_EQ(after.boundary.MinX, 2);
  EXPECT_EQ(after.boundary.MaxX, 1022);
  EXPECT_EQ(after.boundary.DriverWords[1], 6);
  EXPECT_EQ(SetsFor(computer.touchDriver().Calls(), 0),
            (std::vector<std::string>(kEverySet.begin(), kEverySet.end() - 1)));
}

// A screen the driver gave nothing of is left exactly as it was, also through the association
// of two displays: it gets no identification band that nothing could take back. Its touches
// could not be told from a band, so nobody is prompted and the other screen is never banded;
// it is loaded as usual.
TEST(TouchScreenTableTest, AScreenWhoseEveryGetFailsGetsNothingWritten) {
  PelmarRun run;
  run.setup.displays = {testing_support::Display("\\\\.\\DISPLAY1", {0, 0, 1024, 768}, 1),
                        testing_support::Display("\\\\.\\DISPLAY2", {1024, 0, 2048, 768})};
  run.setup.driver.screens = {ScreenWithSettings(), ScreenWithSettings()};
  sim::Computer& computer = run.Computer();
  const sim::ScreenSetup before = computer.driver().Screens()[0];
  FailingGets::Failures failures;
  for (DriverBlock block :
       {DriverBlock::kBoundary, DriverBlock::kBeep, DriverBlock::kDragDelay,
        DriverBlock::kMouseMode, DriverBlock::kRightClickOnHold, DriverBlock::kCalibration}) {
    // All six blocks fail, but for screen 0 only; the screen query and the size query still work,
    // so the screen is still in the table.
    failures.insert({0, block});
  }
  FailingGets driver(computer.platform().driver, failures);
  platform::Platform platform = driver.On(computer.platform());

  EXPECT_EQ(loader::LoaderApp(platform).Run(), 0);

  // The empty list is the stronger check, since it would also catch a write that happened to send
  // the old values. The comparisons after it confirm that the driver's state did not move.
  EXPECT_TRUE(SetsFor(computer.touchDriver().Calls(), 0).empty());
  const sim::ScreenSetup& after = computer.driver().Screens()[0];
  EXPECT_EQ(WordsOf(after.calibration), WordsOf(before.calibration));
  EXPECT_EQ(after.boundary.MinX, before.boundary.MinX);
  EXPECT_EQ(after.boundary.MaxX, before.boundary.MaxX);
  EXPECT_EQ(after.beep.Frequency, before.beep.Frequency);
  EXPECT_EQ(after.mouse_mode, before.mouse_mode);
  EXPECT_EQ(after.drag_delay.Words[2], before.drag_delay.Words[2]);
  EXPECT_EQ(after.right_click_on_hold.Words[6], before.right_click_on_hold.Words[6]);
  const std::vector<std::string> second = SetsFor(computer.touchDriver().Calls(), 1);
  // A band would need boundary writes of its own, so exactly one such write means that the screen
  // got its final boundary and nothing before it.
  EXPECT_EQ(std::count(second.begin(), second.end(), "HalvoSetTouchBoundary"), 1);
  EXPECT_EQ(computer.driver().Screens()[1].boundary.MinX, 2);
}

}  // namespace
