/*
 * Checks the arithmetic that ties touch screens to displays: the offsets, boundary and calibration
 * a screen gets from its display's place in the desktop, the narrow bands that tell screens apart,
 * and the way back from a touch to a screen. The tests fill the setup of a PelmarRun, then build a
 * TouchScreenTable on its computer and, where displays matter, a DisplayTable. For alignment the
 * order is fixed: LoadScreenConfig puts the file's offsets into the record, then
 * AlignScreenToDisplay shifts them there. The bands and the touch lookup share one rule, ten
 * desktop units per screen.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "loader/display/DisplayTable.h"
#include "loader/touch/TouchScreenTable.h"
#include "tests/loader/PelmarRun.h"

namespace {

using loader::DisplayRecord;
using loader::TouchScreenTable;
using testing_support::PelmarRun;

const std::string kConfig = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";

// A file that gives a 15-inch USB screen these offsets, in its hexadecimal.
std::string OffsetsFile(int32_t offsetX, int32_t offsetY) {
  // Each line has 14 characters up to the equals sign, at most 8 digits and CR LF, so both take at
  // most 48 characters and the terminator. The casts are there because %X takes an unsigned value;
  // 100 is written as 64 and 1000 as 3E8.
  char text[96];
  std::snprintf(text, sizeof text, "15USB_OFFSETX=%X\r\n15USB_OFFSETY=%X\r\n",
                static_cast<uint32_t>(offsetX), static_cast<uint32_t>(offsetY));
  return text;
}

// The device name plays no part in the alignment.
sim::DisplaySetup Display(ui::Rect rect, uint32_t flags = 0) {
  return testing_support::Display("\\\\.\\DISPLAY", rect, flags);
}

// One layout of displays and the values screen 0 must hold after being aligned to one of them. The
// file's OffsetX is 100 in every case, so only its Y offset is a field.
struct AlignCase {
  std::string name;
  std::vector<sim::DisplaySetup> displays;
  int32_t display;  // the one aligned to
  int32_t fileOffsetY;
  int32_t offsetX, offsetY;
  halvo::Boundary boundary;  // MaxX, MinX, MaxY, MinY, words, Mode
  int32_t xConsumption, yConsumption;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class AlignScreenToDisplayTest : public testing::TestWithParam<AlignCase> {};

// The file gave OffsetX 100 and the case's OffsetY; the display's place in the desktop shifts them.
TEST_P(AlignScreenToDisplayTest, PlacesTheScreenOnItsDisplay) {
  const AlignCase& c = GetParam();
  PelmarRun run;
  sim::ScreenSetup screen = testing_support::UsbScreen15();
  // These differ from the offsets in the file, so a result built on the driver's calibration
  // instead would show.
  screen.calibration.OffsetX = 7;
  screen.calibration.OffsetY = 9;
  screen.boundary.DriverWords[1] = 9;
  run.setup.driver.screens = {screen};
  run.setup.displays = c.displays;
  run.setup.files[kConfig] = OffsetsFile(100, c.fileOffsetY);
  TouchScreenTable table(run.Computer().platform(), run.displays);
  loader::DisplayTable displays(run.Computer().platform(), run.displays);
  const DisplayRecord& display = displays.Record(c.display);
  const sim::DisplaySetup& setup = c.displays[static_cast<size_t>(c.display)];
  table.LoadScreenConfig(kConfig, 0);

  // Counted after the config is loaded, so that only calls made by the alignment itself could
  // change the number.
  const size_t callsBefore = run.Computer().touchDriver().Calls().size();
  table.AlignScreenToDisplay(0, display);
  EXPECT_EQ(run.Computer().touchDriver().Calls().size(), callsBefore)
      << "nothing reaches the driver";
  const loader::TouchScreenRecord& r = table.ScreenRecord(0);
  EXPECT_EQ(r.Boundary.MaxX, c.boundary.MaxX);
  EXPECT_EQ(r.Boundary.MinX, c.boundary.MinX);
  EXPECT_EQ(r.Boundary.MaxY, c.boundary.MaxY);
  EXPECT_EQ(r.Boundary.MinY, c.boundary.MinY);
  EXPECT_EQ(r.Boundary.Mode, 2);
  EXPECT_EQ(r.Boundary.DriverWords[1], 9);
  const halvo::Calibration& cal = r.Calibration;
  EXPECT_EQ(cal.OffsetX, c.offsetX);
  EXPECT_EQ(cal.OffsetY, c.offsetY);
  EXPECT_EQ(cal.XConsumption, c.xConsumption);
  EXPECT_EQ(cal.YConsumption, c.yConsumption);
  EXPECT_EQ(cal.Mode, 2);
  EXPECT_EQ(cal.Active, 1);
  EXPECT_EQ(cal.Reserved, 0);
  EXPECT_EQ(cal.ResolutionX, setup.mode_width);
  EXPECT_EQ(cal.ResolutionY, setup.mode_height);
  EXPECT_EQ(cal.PositionX, setup.rect.left);
  EXPECT_EQ(cal.PositionY, setup.rect.top);
  EXPECT_EQ(cal.OriginX, setup.rect.left);
  EXPECT_EQ(cal.OriginY, setup.rect.top);
  EXPECT_EQ(cal.DesktopWidth, display.DesktopWidth);
  EXPECT_EQ(cal.DesktopHeight, display.DesktopHeight);
}

// In each case the boundary is the display's rectangle drawn in by 2 on every side, and each
// consumption is 49151 times the display's share of the desktop, cut to an integer. In the last
// case the desktop is 2304 by 1024: 1024 / 2304 * 49151 = 21844.9 gives 21844, and 768 / 1024 *
// 49151 = 36863.25 gives 36863.
INSTANTIATE_TEST_SUITE_P(
    Displays, AlignScreenToDisplayTest,
    testing::Values(
        // A display at the origin of its desktop shifts nothing.
        AlignCase{"AtTheOrigin",
                  {Display({0, 0, 1024, 768}, 1)},
                  0,
                  200,
                  100,
                  200,
                  halvo::Boundary{1022, 2, 766, 2, {}, 2},
                  49151,
                  49151},
        // 0.5 * 65535 = 32767.5 and 1024 / 2048 * 49151 = 24575.5, both cut.
        AlignCase{"RightHalfOfTheDesktop",
                  {Display({0, 0, 1024, 768}, 1), Display({1024, 0, 2048, 768})},
                  1,
                  0,
                  100 + 32767,
                  0,
                  halvo::Boundary{2046, 1026, 766, 2, {}, 2},
                  24575,
                  49151},
        // (0 - 65536) * (1 - 0.5) + 65536 = 32768, then times (1 - 0).
        AlignCase{"LowerHalfOfTheDesktop",
                  {Display({0, 0, 1024, 768}, 1), Display({0, 768, 1024, 1536})},
                  1,
                  0,
                  100,
                  32768,
                  halvo::Boundary{1022, 2, 1534, 770, {}, 2},
                  49151,
                  24575},
        // The primary right of a taller display: its left share 5/9 shifts OffsetX; its bottom
        // share 0.25 scales OffsetY: (1000 - 65536) * 1 + 65536 = 1000, then 0.75 * 1000.
        AlignCase{"RightOfATallerDisplay",
                  {Display({0, 0, 1024, 768}, 1), Display({-1280, 0, 0, 1024})},
                  0,
                  1000,
                  100 + static_cast<int32_t>(double{static_cast<float>(5.0 / 9)} * 65535),
                  750,
                  halvo::Boundary{1022, 2, 766, 2, {}, 2},
                  21844,
                  36863}),
    [](const testing::TestParamInfo<AlignCase>& param) { return param.param.name; });

// The file's offsets are aligned each time: the file must have given them just before.
TEST(AlignScreenToDisplay, CompoundsWhenRunTwice) {
  PelmarRun run;
  run.setup.driver.screens = {testing_support::UsbScreen15()};
  run.setup.displays = {Display({0, 0, 1024, 768}, 1), Display({1024, 0, 2048, 768})};
  run.setup.files[kConfig] = OffsetsFile(100, 0);
  TouchScreenTable table(run.Computer().platform(), run.displays);
  loader::DisplayTable displays(run.Computer().platform(), run.displays);
  table.LoadScreenConfig(kConfig, 0);
  table.AlignScreenToDisplay(0, displays.Record(1));
  table.AlignScreenToDisplay(0, displays.Record(1));
  // Each run adds the display's left share, 1024 / 2048 * 65535 cut to 32767, to the offset
  // already in the record: 100, then 32867, then 65634. The sum is not capped at 65535.
  EXPECT_EQ(table.ScreenRecord(0).Calibration.OffsetX, 100 + 2 * 32767);
}

TEST(SetIdentificationBoundaries, GivesEveryScreenItsOwnBandAndKeepsTheRecords) {
  PelmarRun run;
  sim::ScreenSetup screen = testing_support::UsbScreen15();
  screen.boundary = halvo::Boundary{1022, 2, 766, 2, {11, 12}, 2};
  run.setup.driver.screens = {screen, screen, screen};
  TouchScreenTable table(run.Computer().platform(), run.displays);
  table.SetIdentificationBoundaries();
  const std::vector<sim::ScreenSetup>& driver = run.Computer().driver().Screens();
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const halvo::Boundary& band = driver[static_cast<size_t>(i)].boundary;
    // The bands are 5 to 9, 15 to 19 and 25 to 29. They do not overlap, and the tens of every X in
    // a band are the screen's index.
    EXPECT_EQ(band.MinX, 5 + 10 * i);
    EXPECT_EQ(band.MaxX, 9 + 10 * i);
    EXPECT_EQ(band.MinY, 50);
    EXPECT_EQ(band.MaxY, 100);
    EXPECT_EQ(band.Mode, 2);
    EXPECT_EQ(band.DriverWords[0], 11) << "the driver gets its own words back";
    EXPECT_EQ(table.ScreenRecord(i).Boundary.MinX, 2) << "the record keeps its boundary";
    EXPECT_EQ(table.ScreenRecord(i).Boundary.MaxY, 766);
  }
}

TEST(ScreenFromTouchPoint, TheTensOfTheDesktopXGiveTheScreen) {
  PelmarRun run;
  run.setup.driver.screens = {testing_support::UsbScreen15(), testing_support::UsbScreen15(),
                              testing_support::UsbScreen15()};
  run.setup.displays = {Display({0, 0, 1024, 768}, 1), Display({-1280, 0, 0, 1024})};
  TouchScreenTable table(run.Computer().platform(), run.displays);
  loader::DisplayTable displays(run.Computer().platform(), run.displays);
  struct Case {
    int32_t sum;  // the touch's desktop X: its prompt X plus the display's left
    int32_t screen;
  };
  // The results follow from dividing the sum by ten and cutting toward zero: 25 gives 2, and -9
  // gives 0, so a touch slightly left of the origin still counts as screen 0. -10 gives -1, and 30
  // gives 3, which is past the three screens and so becomes -1 too.
  for (const Case& c : {Case{5, 0}, Case{9, 0}, Case{25, 2}, Case{29, 2}, Case{-1, 0}, Case{-9, 0},
                        Case{-10, -1}, Case{30, -1}, Case{1000, -1}}) {
    SCOPED_TRACE(c.sum);
    EXPECT_EQ(table.ScreenFromTouchPoint(c.sum, displays.Record(0)), c.screen);
    // The second display's left is -1280, so a prompt X larger by 1280 is the same desktop X and
    // must give the same screen.
    EXPECT_EQ(table.ScreenFromTouchPoint(c.sum + 1280, displays.Record(1)), c.screen);
  }
}

}  // namespace
