/*
 * Builds DisplayTable objects over simulated monitors and checks the records, the primary index
 * and the desktop extent they answer with. The constructor does the querying: one enumeration
 * counts the monitors and a second fills the records, so displays and faults must be in place
 * before a table is built. The records and their device contexts live in the DisplayStore passed
 * in, so they outlast the table, and the next table on that store replaces them. Parameterized
 * suites cover geometry and display numbers; the fixture tests cover failures, disagreeing passes
 * and shared stores.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "loader/display/DisplayTable.h"
#include "tests/loader/PelmarRun.h"

namespace {

using loader::DisplayRecord;
using loader::DisplayStore;
using loader::DisplayTable;
using testing_support::Display;
using testing_support::PelmarRun;

const sim::DisplaySetup kPrimary = Display("\\\\.\\DISPLAY1", {0, 0, 1024, 768}, 1);
const sim::DisplaySetup kLeft = Display("\\\\.\\DISPLAY2", {-1280, 0, 0, 1024});

// Fractions of the desktop's width or height: the part beyond each edge of a display, then the
// display's own part. Along each axis the three add up to 1, as in 5/9 + 4/9 + 0 across and 0 +
// 0.75 + 0.25 down for the 1024 x 768 primary beside a 1280 x 1024 display.
struct Shares {
  float left, right, top, bottom, width, height;
};

struct GeometryCase {
  std::string name;
  std::vector<sim::DisplaySetup> displays;
  ui::Rect bounds;  // DesktopLeft, DesktopTop, DesktopRight, DesktopBottom
  int32_t width;
  int32_t height;
  int32_t primary;
  std::vector<Shares> shares;  // per record, in enumeration order
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

// The shares of the worked example: 1280 and 1024 of 2304 pixels, as the nearest floats.
const float kFiveNinths = static_cast<float>(5.0 / 9);
const float kFourNinths = static_cast<float>(4.0 / 9);

class GeometryTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, RecordsPlaceEveryDisplayInTheDesktop) {
  const GeometryCase& c = GetParam();
  PelmarRun run;
  run.setup.displays = c.displays;
  DisplayStore store;
  DisplayTable table(run.Computer().platform(), store);

  ASSERT_EQ(table.DisplayCount(), static_cast<int32_t>(c.displays.size()));
  EXPECT_EQ(table.PrimaryDisplayIndex(), c.primary);
  // Values no case expects, so a DesktopExtent that returned 0 without writing its outputs would
  // fail below.
  int32_t width = -5;
  int32_t height = -5;
  EXPECT_EQ(table.DesktopExtent(width, height), 0);
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
  for (int32_t i = 0; i < table.DisplayCount(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const DisplayRecord& r = table.Record(i);
    EXPECT_EQ(r.MonitorInfo.MonitorRect, c.displays[i].rect);  // enumeration order, unsorted
    EXPECT_EQ(r.MonitorInfo.InfoSize, 72u);
    EXPECT_EQ(r.MonitorInfo.DeviceName, c.displays[i].device);
    EXPECT_EQ(r.DisplayMode.dmPelsWidth, static_cast<uint32_t>(c.displays[i].mode_width));
    // The extra parentheses keep the preprocessor from splitting the braced Rect at its commas.
    // Each record repeats the bounds of the whole desktop, not those of its own display.
    EXPECT_EQ((ui::Rect{r.DesktopLeft, r.DesktopTop, r.DesktopRight, r.DesktopBottom}), c.bounds);
    EXPECT_EQ(r.DesktopWidth, c.width);
    EXPECT_EQ(r.DesktopHeight, c.height);
    const Shares& s = c.shares[i];
    // Compared without a tolerance: the expected shares must be the very floats the table stores,
    // which is why the cases divide in double and round to float once.
    EXPECT_EQ(r.LeftEdgeShare, s.left);
    EXPECT_EQ(r.RightEdgeShare, s.right);
    EXPECT_EQ(r.TopEdgeShare, s.top);
    EXPECT_EQ(r.BottomEdgeShare, s.bottom);
    EXPECT_EQ(r.WidthShare, s.width);
    EXPECT_EQ(r.HeightShare, s.height);
  }
}

// In LeftOfThePrimary the desktop runs from -1280 to 1024 and from 0 to 1024, so it is 2304 by
// 1024. The primary has 1280 / 2304 = 5/9 to its left and (1024 - 768) / 1024 = 0.25 below it.
// PrimaryEnumeratedSecond swaps the two displays and expects the same shares in swapped order,
// with primary index 1. In the last case flags of 3 and 2 give -1: the value as a whole has to be
// 1, a set lowest bit is not enough. The case names become test names, so they hold letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GeometryTest,
    testing::Values(
        GeometryCase{
            "OneDisplay", {kPrimary}, {0, 0, 1024, 768}, 1024, 768, 0, {{0, 0, 0, 0, 1, 1}}},
        GeometryCase{"LeftOfThePrimary",
                     {kPrimary, kLeft},
                     {-1280, 0, 1024, 1024},
                     2304,
                     1024,
                     0,
                     {{kFiveNinths, 0, 0, 0.25f, kFourNinths, 0.75f},
                      {0, kFourNinths, 0, 0, kFiveNinths, 1}}},
        GeometryCase{"RightOfThePrimary",
                     {kPrimary, Display("\\\\.\\DISPLAY2", {1024, 0, 2048, 768})},
                     {0, 0, 2048, 768},
                     2048,
                     768,
                     0,
                     {{0, 0.5f, 0, 0, 0.5f, 1}, {0.5f, 0, 0, 0, 0.5f, 1}}},
        GeometryCase{
            "AboveThePrimary",
            {Display("\\\\.\\DISPLAY1", {0, 0, 800, 600}, 1),
             Display("\\\\.\\DISPLAY2", {0, -768, 1024, 0})},
            {0, -768, 1024, 600},
            1024,
            1368,
            0,
            {{0, 0.21875f, static_cast<float>(768.0 / 1368), 0, 0.78125f,
              static_cast<float>(600.0 / 1368)},
             {0, 0, 0, static_cast<float>(600.0 / 1368), 1, static_cast<float>(768.0 / 1368)}}},
        GeometryCase{"PrimaryEnumeratedSecond",
                     {kLeft, kPrimary},
                     {-1280, 0, 1024, 1024},
                     2304,
                     1024,
                     1,
                     {{0, kFourNinths, 0, 0, kFiveNinths, 1},
                      {kFiveNinths, 0, 0, 0.25f, kFourNinths, 0.75f}}},
        GeometryCase{"OnlyFlagsOfExactlyOneMarkThePrimary",
                     {Display("\\\\.\\DISPLAY1", {0, 0, 1024, 768}, 3),
                      Display("\\\\.\\DISPLAY2", {1024, 0, 2048, 768}, 2)},
                     {0, 0, 2048, 768},
                     2048,
                     768,
                     -1,
                     {{0, 0.5f, 0, 0, 0.5f, 1}, {0.5f, 0, 0, 0, 0.5f, 1}}}),
    [](const testing::TestParamInfo<GeometryCase>& param) { return param.param.name; });

struct NumberCase {
  std::string device;
  int32_t number;
};

class DisplayNumberTest : public testing::TestWithParam<NumberCase> {};

// The number is the second piece of the name cut at the letters of "DISPLAY", read as atoi
// reads it; a name that gives no such piece leaves the record's 0.
TEST_P(DisplayNumberTest, ComesFromTheDeviceName) {
  PelmarRun run;
  run.setup.displays = {Display(GetParam().device, {0, 0, 800, 600}, 1)};
  DisplayStore store;
  DisplayTable table(run.Computer().platform(), store);
  ASSERT_EQ(table.DisplayCount(), 1);
  EXPECT_EQ(table.Record(0).DisplayNumber, GetParam().number);
}

// The cut is made at single letters, not at the whole word: MONITOR9 is cut at its I, so its
// second piece is TOR9, which reads as 0 just as x5 does. Reading skips leading blanks, takes a
// sign and stops at the first character that is no digit, so "3\Monitor0" gives 3. A number too
// large for int32_t is expected as 2147483647.
INSTANTIATE_TEST_SUITE_P(Names, DisplayNumberTest,
                         testing::Values(NumberCase{"\\\\.\\DISPLAY1", 1},
                                         NumberCase{"\\\\.\\DISPLAY12", 12},
                                         NumberCase{"\\\\.\\DISPLAY3\\Monitor0", 3},
                                         NumberCase{"\\\\.\\DISPLAY  -7", -7},
                                         NumberCase{"\\\\.\\DISPLAYx5", 0},
                                         NumberCase{"\\\\.\\DISPLAY", 0},
                                         NumberCase{"DISPLAY4", 0},  // "4" is the first piece
                                         NumberCase{"\\\\.\\MONITOR9", 0},
                                         NumberCase{"\\\\.\\DISPLAY99999999999", 2147483647}));

// An empty table: no displays, no primary, and an extent of 0 by 0 that says so.
void ExpectEmpty(const DisplayTable& table) {
  EXPECT_EQ(table.DisplayCount(), 0);
  EXPECT_EQ(table.PrimaryDisplayIndex(), -1);
  // Start from non-zero values, so the zeros below prove that both outputs are written even when
  // the result is -1.
  int32_t width = 7;
  int32_t height = 7;
  EXPECT_EQ(table.DesktopExtent(width, height), -1);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

class TableTest : public testing::Test {
 protected:
  sim::Computer& Computer(std::vector<sim::DisplaySetup> displays) {
    run.setup.displays = std::move(displays);
    return run.Computer();
  }

  PelmarRun run;
  DisplayStore store;
};

TEST_F(TableTest, AnyFailedQueryLeavesTheTableEmpty) {
  struct Case {
    std::string name;
    sim::SimMonitors::Faults faults;
  };
  // Each case breaks one query and leaves the rest working. In the second and third case the other
  // monitor could still be read, but a failed query empties the whole table instead of dropping
  // one record.
  std::vector<Case> cases(3);
  cases[0].name = "enumeration";
  cases[0].faults.enumeration_fails = true;
  cases[1].name = "second monitor's information";
  cases[1].faults.info_fails_for = kLeft.device;
  cases[2].name = "first monitor's mode";
  cases[2].faults.mode_fails_for = kPrimary.device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PelmarRun fresh;
    fresh.setup.displays = {kPrimary, kLeft};
    sim::Computer& computer = fresh.Computer();
    computer.monitors().faults() = c.faults;
    DisplayStore shared;
    DisplayTable table(computer.platform(), shared);
    ExpectEmpty(table);
    EXPECT_EQ(table.PromptOnDisplay(0), DisplayTable::kNoSuchDisplay);

    // The next table, with the fault gone, releases what the failed one made.
    computer.monitors().faults() = {};
    DisplayTable next(computer.platform(), shared);
    EXPECT_EQ(next.DisplayCount(), 2);
    // Exactly the contexts of the new table; one left over from the failed attempt would raise the
    // count.
    EXPECT_EQ(computer.monitors().LiveContexts().size(), 2u);
  }
}

TEST_F(TableTest, NoMonitorAtAllIsAnEmptyTable) {
  DisplayTable table(Computer({}).platform(), store);
  ExpectEmpty(table);
}

// The desktop changing between the counting and the filling pass: never more records than were
// counted, and only records that were filled.
TEST_F(TableTest, PassesThatDisagreeKeepTheFilledRecordsOnly) {
  const sim::DisplaySetup right = Display("\\\\.\\DISPLAY3", {1024, 0, 2048, 768});
  struct Case {
    std::string name;
    std::vector<sim::DisplaySetup> counted;
    std::vector<sim::DisplaySetup> filled;
    int32_t count;
  };
  const std::vector<Case> cases = {
      {"a monitor came", {kPrimary, kLeft}, {kPrimary, kLeft, right}, 2},
      {"a monitor went", {kPrimary, kLeft, right}, {kPrimary}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PelmarRun fresh;
    fresh.setup.displays = c.counted;
    sim::Computer& computer = fresh.Computer();
    // Called before each enumeration with its number. The first counts and the second fills, so
    // the swap falls between them: 2 counted and 3 found keeps 2 records, 3 counted and 1 found
    // keeps 1. The lambda refers to computer and c, which both last to the end of the iteration.
    computer.monitors().BeforeEnumeration([&](int number) {
      if (number == 2) computer.monitors().SetDisplays(c.filled);
    });
    DisplayStore shared;
    DisplayTable table(computer.platform(), shared);
    ASSERT_EQ(table.DisplayCount(), c.count);
    EXPECT_LE(shared.Records.size(), c.counted.size());
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(table.Record(i).MonitorInfo.DeviceName, c.filled[i].device);
      EXPECT_NE(table.Record(i).DeviceContext, platform::kNoDeviceContext);
    }
    // One context for each kept record: a monitor that was left out must not leave one open.
    EXPECT_EQ(computer.monitors().LiveContexts().size(), static_cast<size_t>(c.count));
  }
}

TEST_F(TableTest, ASecondTableRebuildsTheRecordsTheFirstReads) {
  sim::Computer& computer = Computer({kPrimary, kLeft});
  DisplayTable first(computer.platform(), store);
  const std::set<platform::DeviceContextHandle> firstContexts = computer.monitors().LiveContexts();
  ASSERT_EQ(firstContexts.size(), 2u);

  computer.monitors().SetDisplays({kLeft});
  DisplayTable second(computer.platform(), store);

  // Nothing was called on the first table, yet it answers with the new data, because both tables
  // read the same store. The remaining display does not carry the primary's flags, hence the index
  // -1.
  EXPECT_EQ(first.DisplayCount(), 1);
  EXPECT_EQ(first.Record(0).MonitorInfo.MonitorRect, kLeft.rect);
  EXPECT_EQ(first.PrimaryDisplayIndex(), -1);
  // The old records' contexts are gone; the new record holds the only one.
  const std::set<platform::DeviceContextHandle> live = computer.monitors().LiveContexts();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(firstContexts.count(*live.begin()), 0u);
  EXPECT_EQ(first.Record(0).DeviceContext, *live.begin());
}

TEST_F(TableTest, DestroyingATableKeepsTheRecords) {
  sim::Computer& computer = Computer({kPrimary});
  { DisplayTable gone(computer.platform(), store); }
  // The table's scope has ended. Count and context belong to the store and stay there; it is the
  // next table built on the store that releases them.
  EXPECT_EQ(store.Count, 1);
  EXPECT_EQ(computer.monitors().LiveContexts().size(), 1u);
}

TEST_F(TableTest, AContextThatCannotBeCreatedStaysNull) {
  sim::Computer& computer = Computer({kPrimary, kLeft});
  // Unlike a failed information or mode query, this fault does not empty the table. Both records
  // stay, so a user of a record has to compare its DeviceContext with kNoDeviceContext.
  computer.monitors().faults().context_fails_for = kLeft.device;
  DisplayTable table(computer.platform(), store);
  ASSERT_EQ(table.DisplayCount(), 2);
  EXPECT_NE(table.Record(0).DeviceContext, platform::kNoDeviceContext);
  EXPECT_EQ(table.Record(1).DeviceContext, platform::kNoDeviceContext);
}

}  // namespace
