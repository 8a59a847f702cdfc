/*
 * Opens the EnvironmentInfo dialog on a simulated computer and checks the text lines its list box
 * held when it closed. DoModal returns once a scripted user step ends the dialog, and ListsShown
 * then collects the lines from the computer's event log. The report combines the displays
 * enumerated into the run's display store with what the touch driver tells of each screen, so
 * displays, screens and user steps go into the setup first. The last test runs the whole program
 * to show that the report and the main dialog share those display records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/display/EnvironmentInfo.h"
#include "loader/resources/resource.h"
#include "tests/loader/PelmarRun.h"

namespace {

using testing_support::Display;
using testing_support::PelmarRun;

const sim::DisplaySetup kPrimary = Display("\\\\.\\DISPLAY1", {0, 0, 1024, 768}, 1);
const sim::DisplaySetup kLeft = Display("\\\\.\\DISPLAY2", {-1280, 0, 0, 1024});

// Sets just the inputs behind the report's hardware text: the cases below expect USB for
// diagnostics 1, RS-232 for 2 and no interface for 7. Boundary and calibration keep their
// defaults, which print as zeros.
sim::ScreenSetup Screen(int32_t diagnostics, std::optional<std::array<uint8_t, 2>> sizeAnswer) {
  sim::ScreenSetup screen;
  screen.diagnostics = diagnostics;
  screen.size_answer = sizeAnswer;
  return screen;
}

// A 15-inch USB screen and a 12-inch serial one, each with its own boundary and calibration.
sim::ScreenSetup UsbFifteen() {
  sim::ScreenSetup screen = Screen(1, std::array<uint8_t, 2>{48, 36});
  // All these values differ, so a report line that took its number from the wrong field would
  // show. The negative offset also checks that the sign is printed.
  screen.boundary.MinX = 2;
  screen.boundary.MinY = 3;
  screen.boundary.MaxX = 1021;
  screen.boundary.MaxY = 765;
  screen.calibration.OffsetX = 100;
  screen.calibration.HalvoDx = 4000;
  screen.calibration.OffsetY = -50;
  screen.calibration.HalvoDy = 3000;
  return screen;
}
sim::ScreenSetup SerialTwelve() {
  sim::ScreenSetup screen = Screen(2, std::array<uint8_t, 2>{0x27, 0x1E});
  // Two pixels inside the display left of the primary, so the report has to print negative X
  // coordinates.
  screen.boundary.MinX = -1278;
  screen.boundary.MinY = 2;
  screen.boundary.MaxX = -2;
  screen.boundary.MaxY = 1022;
  screen.calibration.OffsetX = 7;
  screen.calibration.HalvoDx = 8;
  screen.calibration.OffsetY = 9;
  screen.calibration.HalvoDy = 10;
  return screen;
}

// The lines of every list box the user saw close, in order.
std::vector<std::vector<std::string>> ListsShown(sim::Computer& computer) {
  std::vector<std::vector<std::string>> lists;
  for (const sim::Event& event : computer.events().OfKind("list")) {
    EXPECT_EQ(event.template_id, IDD_ENVIRONMENT);
    EXPECT_EQ(event.control, IDC_ENVIRONMENT_LIST);
    // An event without recorded lines still adds an empty list, so the number of lists keeps
    // matching the number of boxes closed.
    lists.push_back(event.lines.value_or(std::vector<std::string>{}));
  }
  return lists;
}

struct ReportCase {
  std::string name;
  std::vector<sim::DisplaySetup> displays;
  std::vector<sim::ScreenSetup> screens;
  // The complete list in order. An empty entry stands between blocks but not after the last one,
  // and trailing blanks count, since the comparison is exact.
  std::vector<std::string> lines;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportTest, ListsEveryDisplayAndScreenLineByLine) {
  const ReportCase& c = GetParam();
  PelmarRun run;
  run.setup.displays = c.displays;
  run.setup.driver.screens = c.screens;
  // The click has to be scripted before DoModal runs, as nothing else in this test ends the
  // dialog.
  run.setup.user = {testing_support::ClickOn(IDD_ENVIRONMENT, ui::kIdOk)};

  loader::EnvironmentInfo report(run.Computer().platform(), run.displays);
  EXPECT_EQ(report.DoModal(), ui::kIdOk);

  const std::vector<std::vector<std::string>> lists = ListsShown(run.Computer());
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0], c.lines);
}

// The percentages are the display records' float shares times 100, printed with six decimals. 1280
// / 2304 as the nearest float is about 0.55555558, so the line reads 55.555558 where the exact
// ratio would give 55.555556; in the same way 4/9 gives 44.444445. A boundary line reads MinX x
// MinY -- MaxX x MaxY, and the DX lines show HalvoDx and HalvoDy. With nothing attached both
// counts still appear, with one empty line between them.
INSTANTIATE_TEST_SUITE_P(
    Environments, ReportTest,
    testing::Values(
        // The display table's worked example: shares of 1024 and 1280 in 2304 pixels.
        ReportCase{"TwoDisplaysTwoScreens",
                   {kPrimary, kLeft},
                   {UsbFifteen(), SerialTwelve()},
                   {
                       "Number of Active Display Monitors : 2",
                       "",
                       "> Monitor ID : \\\\.\\DISPLAY1",
                       " Display Resolution           : 1024x768",
                       " Virtual Screen Position      : 0x0",
                       " X Axis Consumption           :  44.444445%",
                       " Y Axis Consumption           :  75.000000%",
                       " X Axis left % from left      :  55.555558%",
                       " Y Axis Bottom % from bottom  :  25.000000%",
                       " X Axis right % from right    :  0.000000%",
                       " Y Axis top % from top        :  0.000000%",
                       "",
                       "> Monitor ID : \\\\.\\DISPLAY2",
                       " Display Resolution           : 1280x1024",
                       " Virtual Screen Position      : -1280x0",
                       " X Axis Consumption           :  55.555558%",
                       " Y Axis Consumption           :  100.000000%",
                       " X Axis left % from left      :  0.000000%",
                       " Y Axis Bottom % from bottom  :  0.000000%",
                       " X Axis right % from right    :  44.444445%",
                       " Y Axis top % from top        :  0.000000%",
                       "",
                       "Number of Touch Screens : 2",
                       "",
                       "Hardware : 15\" USB",
                       " Virtual Screen Boundary      : 2x3 -- 1021x765",
                       " X Offset                     : 100",
                       " X DX                         : 4000",
                       " Y Offset                     : -50",
                       " Y DX                         : 3000",
                       "",
                       "Hardware : 12\" RS-232",
                       " Virtual Screen Boundary      : -1278x2 -- -2x1022",
                       " X Offset                     : 7",
                       " X DX                         : 8",
                       " Y Offset                     : 9",
                       " Y DX                         : 10",
                   }},
        ReportCase{"NothingAttached",
                   {},
                   {},
                   {"Number of Active Display Monitors : 0", "", "Number of Touch Screens : 0"}},
        ReportCase{"OneDisplayAtTheOrigin",
                   {kPrimary},
                   {},
                   {
                       "Number of Active Display Monitors : 1",
                       "",
                       "> Monitor ID : \\\\.\\DISPLAY1",
                       " Display Resolution           : 1024x768",
                       " Virtual Screen Position      : 0x0",
                       " X Axis Consumption           :  100.000000%",
                       " Y Axis Consumption           :  100.000000%",
                       " X Axis left % from left      :  0.000000%",
                       " Y Axis Bottom % from bottom  :  0.000000%",
                       " X Axis right % from right    :  0.000000%",
                       " Y Axis top % from top        :  0.000000%",
                       "",
                       "Number of Touch Screens : 0",
                   }},
        // A screen that never answered the size query, and a 17-inch one with neither
        // interface: their size or interface text is missing, the trailing blank stays.
        ReportCase{"UnidentifiedScreens",
                   {},
                   {Screen(1, std::nullopt), Screen(7, std::array<uint8_t, 2>{53, 42})},
                   {
                       "Number of Active Display Monitors : 0",
                       "",
                       "Number of Touch Screens : 2",
                       "",
                       "Hardware : unknown size ",
                       " Virtual Screen Boundary      : 0x0 -- 0x0",
                       " X Offset                     : 0",
                       " X DX                         : 0",
                       " Y Offset                     : 0",
                       " Y DX                         : 0",
                       "",
                       "Hardware : 17\" ",
                       " Virtual Screen Boundary      : 0x0 -- 0x0",
                       " X Offset                     : 0",
                       " X DX                         : 0",
                       " Y Offset                     : 0",
                       " Y DX                         : 0",
                   }}),
    [](const testing::TestParamInfo<ReportCase>& param) { return param.param.name; });

TEST(EnvironmentInfoTest, ScreenReadFailureReportsNoScreens) {
  PelmarRun run;
  run.setup.driver.screens = {UsbFifteen()};
  // A non-zero result makes the screen count fail although one screen is attached; the report must
  // then say 0 instead of listing it. Escape ends the dialog here, which also shows that the lines
  // are recorded when the user cancels.
  run.setup.driver.screen_info_result = 5;
  run.setup.user = {testing_support::PressKey(IDD_ENVIRONMENT, sim::UserStep::Key::kEscape)};

  loader::EnvironmentInfo report(run.Computer().platform(), run.displays);
  EXPECT_EQ(report.DoModal(), ui::kIdCancel);

  const std::vector<std::vector<std::string>> lists = ListsShown(run.Computer());
  ASSERT_EQ(lists.size(), 1u);
  // Stops the test before back() is called on an empty vector, which would be undefined.
  ASSERT_FALSE(lists[0].empty());
  EXPECT_EQ(lists[0].back(), "Number of Touch Screens : 0");
}

// The report enumerates into the run's own display records, so the main dialog's next load
// aligns to the desktop as the report found it.
TEST(EnvironmentInfoTest, OpeningTheReportRebuildsTheMainDialogsDisplays) {
  using testing_support::ClickOn;
  PelmarRun run;
  run.setup.argument_text = "DEBUG";
  run.setup.displays = {kPrimary};
  run.setup.driver.screens = {UsbFifteen()};
  // The order carries the test: the report is opened and closed first, then the load runs on the
  // display records it left behind, and Escape ends the main dialog so that Run can return.
  run.setup.user = {ClickOn(IDD_PELMAR_DIALOG, IDC_ENVIRONMENT_BUTTON),
                    ClickOn(IDD_ENVIRONMENT, ui::kIdOk),
                    ClickOn(IDD_PELMAR_DIALOG, IDC_LOAD_BUTTON),
                    testing_support::PressKey(IDD_PELMAR_DIALOG, sim::UserStep::Key::kEscape)};
  sim::Computer& computer = run.Computer();
  // Keeps the flags value 1, because without a primary display a load would align nothing.
  const sim::DisplaySetup larger = Display("\\\\.\\DISPLAY1", {0, 0, 1280, 1024}, 1);
  // The desktop changes once the main dialog has read it.
  computer.monitors().BeforeEnumeration([&](int) {
    // An enumeration made before the main dialog exists still finds 1024 x 768. The first one made
    // while it is open, which is the report's, finds 1280 x 1024.
    if (computer.ui().FindDialog(IDD_PELMAR_DIALOG) != ui::kNoWindow) {
      computer.monitors().SetDisplays({larger});
    }
  });

  run.Run();

  const std::vector<std::vector<std::string>> lists = ListsShown(computer);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_GT(lists[0].size(), 3u);
  // The fourth line of the list, after the display count, an empty line and the monitor's name.
  EXPECT_EQ(lists[0][3], " Display Resolution           : 1280x1024");
  const halvo::Boundary& boundary = computer.driver().Screens().at(0).boundary;
  // Alignment stays two pixels inside the display: 1280 - 2 and 1024 - 2. Had the main dialog kept
  // the records it read first, the load would have set 1022 and 766.
  EXPECT_EQ(boundary.MaxX, 1278);
  EXPECT_EQ(boundary.MaxY, 1022);
}

}  // namespace
