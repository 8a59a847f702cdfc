/*
 * Runs TouchScreenTable::LoadScreenConfig on a simulated computer and checks the screen record it
 * leaves. The record starts with the driver's settings; a load puts the values found in a text
 * file over them and then aligns the screen to the primary display. Common keys apply to any
 * screen, while calibration keys carry a prefix chosen from the record's HardwareFlags, and
 * without a size and an interface in those flags neither calibration keys nor alignment apply. The
 * tests therefore change the flags after the table is built and before the load.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loader/touch/TouchScreenTable.h"
#include "tests/loader/PelmarRun.h"

namespace {

using loader::TouchScreenRecord;
using loader::TouchScreenTable;
using testing_support::PelmarRun;

const std::string kConfig = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";

// A 15-inch USB screen whose driver settings differ from anything a case's file sets.
sim::ScreenSetup DriverScreen() {
  sim::ScreenSetup screen = testing_support::UsbScreen15();
  screen.beep = halvo::Beep{1, 1000, 50};
  screen.mouse_mode = 3;
  screen.calibration.HalvoDx = 4000;
  screen.calibration.HalvoDy = 3000;
  screen.calibration.OffsetX = 100;
  screen.calibration.OffsetY = 200;
  screen.calibration.XySwap = 0;
  // The second number, 10, is MinX. Later tests take it as the sign that no alignment ran, since
  // aligning to the primary display sets MinX to 2. The 7 and 8 are the DriverWords, which
  // alignment must leave alone.
  screen.boundary = halvo::Boundary{500, 10, 400, 20, {7, 8}, 1};
  return screen;
}

struct FileCase {
  std::string name;
  std::string content;
  // The cases pass lambdas taking auto&, which this signature turns into a reference to a const
  // record, so a check cannot alter what it inspects.
  std::function<void(const TouchScreenRecord&)> check;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ConfigFileTest : public testing::TestWithParam<FileCase> {};

// Each file is read for the driver screen above on one 1024 x 768 primary display.
TEST_P(ConfigFileTest, SetsWhatTheFileSays) {
  PelmarRun run;
  run.setup.driver.screens = {DriverScreen()};
  run.setup.files[kConfig] = GetParam().content;
  TouchScreenTable table(run.Computer().platform(), run.displays);
  table.LoadScreenConfig(kConfig, 0);
  GetParam().check(table.ScreenRecord(0));
  EXPECT_TRUE(run.Computer().events().OfKind("message_box").empty());
}

// Hexadecimal 1A2B is 4096 + 2560 + 32 + 11 = 6699, with or without 0x. Common keys are decimal,
// so 0x10 stops at the x and gives 0. 65537 is 65536 + 1, and its low 16 bits leave 1. A value too
// large for 32 bits becomes all ones, which reads as -1 in a signed field. "Beeper Frequency=5"
// counts as a Frequency line because the key may stand anywhere, and being the first such line it
// wins over the 100 after it.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFileTest,
    testing::Values(
        FileCase{"CommentOnlyInTheFirstByte", ";Frequency=100\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Frequency, 1000); }},
        FileCase{"BlankBeforeSemicolonIsNoComment", " ;Frequency=100\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Frequency, 100); }},
        FileCase{"KeyAnywhereInTheLine", "Beeper Frequency=5\r\nFrequency=100\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Frequency, 5); }},
        FileCase{"KeysAreCaseSensitive", "frequency=5\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Frequency, 1000); }},
        FileCase{"HexWithoutPrefix", "15USB_HALVODX=1A2B\r\n",
                 [](auto& r) { EXPECT_EQ(r.Calibration.HalvoDx, 6699); }},
        FileCase{"HexWithPrefix", "15USB_HALVODX=0x1A2B\r\n",
                 [](auto& r) { EXPECT_EQ(r.Calibration.HalvoDx, 6699); }},
        FileCase{"LeadingBlanksAndLineEnding", "Duration=  250\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Duration, 250); }},
        FileCase{"ValueEndsAtTheNextEquals", "Duration=250=300\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Duration, 250); }},
        FileCase{"RunsOfEqualsAndLeadingOnes", "==Duration===77\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Duration, 77); }},
        FileCase{"TouchModeKeepsTheLow16Bits", "Touch Mode=65537\r\n",
                 [](auto& r) { EXPECT_EQ(r.MouseMode, 1); }},
        FileCase{"MinusNegates", "Frequency=-5\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Frequency, -5); }},
        FileCase{"TooLargeGivesAllOnes", "Frequency=99999999999\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Frequency, -1); }},
        FileCase{"CommonKeysAreDecimal", "Double Click Speed=0x10\r\n",
                 [](auto& r) { EXPECT_EQ(r.DoubleClickTime, 0u); }},
        FileCase{"AreaSetsWidthAndHeight", "Double Click Area=8\r\n",
                 [](auto& r) {
                   EXPECT_EQ(r.DoubleClickWidth, 8);
                   EXPECT_EQ(r.DoubleClickHeight, 8);
                 }},
        FileCase{"TheFirstLineCounts", "Frequency=100\r\nFrequency=200\r\n",
                 [](auto& r) { EXPECT_EQ(r.Beep.Frequency, 100); }},
        FileCase{"NotANumberGivesZeroOrItsStart", "Frequency=abc\r\nDuration=12abc\r\n",
                 [](auto& r) {
                   // Text that is no number still counts as a value: it replaces the driver's 1000
                   // with 0 instead of leaving it.
                   EXPECT_EQ(r.Beep.Frequency, 0);
                   EXPECT_EQ(r.Beep.Duration, 12);
                 }},
        FileCase{"EveryKeyOfA15InchUsbScreen",
                 "Beeper Function=2\r\nFrequency=880\r\nDuration=30\r\nDouble Click Area=6\r\n"
                 "Double Click Speed=400\r\nTouch Mode=1\r\n15SERIAL_HALVODX=1\r\n"
                 "15USB_HALVODX=FA0\r\n15USB_HALVODY=BB8\r\n15USB_OFFSETX=-10\r\n"
                 "15USB_OFFSETY=20\r\n15USB_XYSWAP=1\r\n",
                 [](auto& r) {
                   EXPECT_EQ(r.Beep.Function, 2);
                   EXPECT_EQ(r.Beep.Frequency, 880);
                   EXPECT_EQ(r.Beep.Duration, 30);
                   EXPECT_EQ(r.DoubleClickWidth, 6);
                   EXPECT_EQ(r.DoubleClickTime, 400u);
                   EXPECT_EQ(r.MouseMode, 1);
                   EXPECT_EQ(r.Calibration.HalvoDx, 4000);
                   EXPECT_EQ(r.Calibration.HalvoDy, 3000);
                   // Calibration values are hexadecimal even with a sign: -10 gives -16 and 20
                   // gives 32, while Frequency=880 above stays decimal.
                   EXPECT_EQ(r.Calibration.OffsetX, -16);
                   EXPECT_EQ(r.Calibration.OffsetY, 32);
                   EXPECT_EQ(r.Calibration.XySwap, 1);
                 }},
        // The reader's choices for lines a file should not hold: none hides what follows it.
        FileCase{"BlankLinesAndAnUnterminatedLastLine", "\r\n\nFrequency=100\r\n\nDuration=9",
                 [](auto& r) {
                   EXPECT_EQ(r.Beep.Frequency, 100);
                   EXPECT_EQ(r.Beep.Duration, 9);
                 }},
        FileCase{"ALongLineIsSkippedWhole",
                 "; " + std::string(300, 'x') + " Frequency=5\r\n" + std::string(260, 'y') +
                     "Duration=5\r\n" + std::string(239, 'z') + "Touch Mode=12345\r\n" +
                     "Frequency=100\r\n",
                 [](auto& r) {
                   // The first two long lines end in text that would set Frequency or Duration to
                   // 5 if their rest were read as a line of its own. The third has 239 + 16 = 255
                   // characters before its line ending and must be skipped as well, so MouseMode
                   // keeps the driver's 3. The normal line after them still has to be found.
                   EXPECT_EQ(r.Beep.Frequency, 100);
                   EXPECT_EQ(r.Beep.Duration, 50) << "no rest of a line is read as a line";
                   EXPECT_EQ(r.MouseMode, 3) << "a cut line would give 1234";
                 }},
        FileCase{"AKeyWithoutValueTextIsPassedOver",
                 "Frequency settings\r\nFrequency=\r\nFrequency=  \t\r\nFrequency=7\r\n"
                 "Duration\r\n",
                 [](auto& r) {
                   // The first-line rule counts lines with value text only: a line without an
                   // equals sign, an empty value and a value of blanks are passed over until
                   // Frequency=7. Duration has no usable line and keeps the driver's 50.
                   EXPECT_EQ(r.Beep.Frequency, 7);
                   EXPECT_EQ(r.Beep.Duration, 50);
                 }},
        FileCase{"BinaryGarbage",
                 std::string("\0\xff\x01=\x80\r\n\0;=", 11) + std::string(500, '\0'),
                 [](auto& r) {
                   // The explicit length in the content keeps its zero bytes; built from the
                   // literal alone, the string would end at the first one and the file would be
                   // empty.
                   EXPECT_EQ(r.Beep.Frequency, 1000);
                   EXPECT_EQ(r.Calibration.HalvoDx, 4000);
                 }}),
    [](const testing::TestParamInfo<FileCase>& param) { return param.param.name; });

struct PrefixCase {
  uint32_t flags;
  std::string prefix;  // empty: no calibration key is read
};

class CalibrationPrefixTest : public testing::TestWithParam<PrefixCase> {};

// The size code of the first size bit, then SERIAL before USB; both keys are in every file, so
// only the prefix the flags give can have set HalvoDx.
TEST_P(CalibrationPrefixTest, PicksTheScreensKeys) {
  PelmarRun run;
  run.setup.driver.screens = {DriverScreen()};
  std::string content;
  const std::vector<std::string> prefixes = {"12SERIAL", "12USB", "15SERIAL", "15USB",
                                             "17SERIAL", "17USB", "19SERIAL", "19USB"};
  for (size_t i = 0; i < prefixes.size(); ++i) {
    // The values run from 1 for 12SERIAL to 8 for 19USB, so HalvoDx tells which key was read;
    // single digits below 10 are the same in hexadecimal. Size 15 and 17 with USB, for example,
    // must give 4, the value of 15USB.
    content += prefixes[i] + "_HALVODX=" + std::to_string(i + 1) + "\r\n";
  }
  run.setup.files[kConfig] = content;
  TouchScreenTable table(run.Computer().platform(), run.displays);
  table.ScreenRecord(0).HardwareFlags = GetParam().flags;
  table.LoadScreenConfig(kConfig, 0);
  // The driver's HalvoDx, which stays when the prefix is empty and no key matches.
  int32_t expected = 4000;
  for (size_t i = 0; i < prefixes.size(); ++i) {
    if (prefixes[i] == GetParam().prefix) expected = static_cast<int32_t>(i + 1);
  }
  EXPECT_EQ(table.ScreenRecord(0).Calibration.HalvoDx, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CalibrationPrefixTest,
    testing::Values(PrefixCase{loader::kSize12 | loader::kSerial, "12SERIAL"},
                    PrefixCase{loader::kSize12 | loader::kUsb, "12USB"},
                    PrefixCase{loader::kSize15 | loader::kSerial, "15SERIAL"},
                    PrefixCase{loader::kSize15 | loader::kUsb, "15USB"},
                    PrefixCase{loader::kSize17 | loader::kSerial, "17SERIAL"},
                    PrefixCase{loader::kSize17 | loader::kUsb, "17USB"},
                    PrefixCase{loader::kSize19 | loader::kSerial, "19SERIAL"},
                    PrefixCase{loader::kSize19 | loader::kUsb, "19USB"},
                    PrefixCase{loader::kSize15 | loader::kSize17 | loader::kUsb, "15USB"},
                    PrefixCase{loader::kSize19 | loader::kSerial | loader::kUsb, "19SERIAL"},
                    PrefixCase{loader::kSizeNotIdentified, ""}, PrefixCase{loader::kSize12, ""}));

class LoadScreenConfigTest : public testing::Test {
 protected:
  // Builds the table late, so that a test can fill in displays and files first. The fixture owns
  // the table: a second call would replace it and leave the earlier reference dangling. run is
  // declared before table and is thus destroyed after it.
  TouchScreenTable& Table() {
    run.setup.driver.screens = {DriverScreen()};
    table = std::make_unique<TouchScreenTable>(run.Computer().platform(), run.displays);
    return *table;
  }

  PelmarRun run;
  std::unique_ptr<TouchScreenTable> table;
};

// On the primary of a desktop with a display left of it: placed from the stored float shares.
TEST_F(LoadScreenConfigTest, AlignsTheScreenToThePrimaryDisplay) {
  run.setup.displays = {testing_support::Display("\\\\.\\DISPLAY1", {0, 0, 1024, 768}, 1),
                        testing_support::Display("\\\\.\\DISPLAY2", {-1280, 0, 0, 1024})};
  run.setup.files[kConfig] = "15USB_OFFSETX=10\r\n";
  TouchScreenTable& screens = Table();
  screens.LoadScreenConfig(kConfig, 0);
  const TouchScreenRecord& r = screens.ScreenRecord(0);
  EXPECT_EQ(r.Boundary.MinX, 2);
  EXPECT_EQ(r.Boundary.MaxX, 1022);
  EXPECT_EQ(r.Boundary.MinY, 2);
  EXPECT_EQ(r.Boundary.MaxY, 766);
  EXPECT_EQ(r.Boundary.Mode, 2);
  EXPECT_EQ(r.Boundary.DriverWords[0], 7) << "the driver's own words stay";
  const halvo::Calibration& c = r.Calibration;
  EXPECT_EQ(c.OffsetX, 16) << "the offsets stay as the file gave them";
  // The display's own left edge in desktop coordinates, not its distance from the desktop's left
  // end, which is 1280 here.
  EXPECT_EQ(c.PositionX, 0);
  EXPECT_EQ(c.OriginY, 0);
  EXPECT_EQ(c.DesktopWidth, 2304);
  EXPECT_EQ(c.DesktopHeight, 1024);
  // The float share is widened to double and the product loses its fraction: 4/9 of 49151 is about
  // 21844.89 and gives 21844.
  EXPECT_EQ(c.XConsumption, static_cast<int32_t>(double{static_cast<float>(4.0 / 9)} * 49151));
  EXPECT_EQ(c.YConsumption, 36863);  // 0.75 * 49151 = 36863.25
  EXPECT_EQ(c.ResolutionX, 1024);
  EXPECT_EQ(c.ResolutionY, 768);
  EXPECT_EQ(c.Active, 1);
  EXPECT_EQ(c.Reserved, 0);
  EXPECT_EQ(c.Mode, 2);
}

TEST_F(LoadScreenConfigTest, ANonSerialNonUsbOrUnsizedScreenGetsTheCommonKeysOnly) {
  run.setup.files[kConfig] = "Frequency=100\r\n15USB_HALVODX=1\r\n";
  TouchScreenTable& screens = Table();
  for (uint32_t flags : {loader::kSizeNotIdentified, loader::kSize15}) {
    // Brings back the driver's values, so that each pass has to take its 100 from the file and not
    // from the pass before.
    screens.ReadDriverSettings();
    screens.ScreenRecord(0).HardwareFlags = flags;
    screens.LoadScreenConfig(kConfig, 0);
    const TouchScreenRecord& r = screens.ScreenRecord(0);
    EXPECT_EQ(r.Beep.Frequency, 100);
    EXPECT_EQ(r.Calibration.HalvoDx, 4000);
    EXPECT_EQ(r.Boundary.MinX, 10) << "no alignment";
  }
}

TEST_F(LoadScreenConfigTest, ASeventeenInchSerialScreenWithOnlyCommonKeysIsStillAligned) {
  run.setup.files[kConfig] = "Frequency=100\r\n";
  TouchScreenTable& screens = Table();
  // Size and interface in the flags are what lead to alignment, not a calibration key in the file.
  // The single display fills the desktop, so its share is 1 and XConsumption is the full 49151.
  screens.ScreenRecord(0).HardwareFlags = loader::kSize17 | loader::kSerial;
  screens.LoadScreenConfig(kConfig, 0);
  const TouchScreenRecord& r = screens.ScreenRecord(0);
  EXPECT_EQ(r.Beep.Frequency, 100);
  EXPECT_EQ(r.Calibration.HalvoDx, 4000);
  EXPECT_EQ(r.Boundary.MaxX, 1022);
  EXPECT_EQ(r.Calibration.XConsumption, 49151);
}

TEST_F(LoadScreenConfigTest, WithoutAPrimaryDisplayTheKeysApplyButNothingIsAligned) {
  // No flags are given, so no display counts as primary. HalvoDx still becomes hexadecimal 10,
  // which is 16, while MinX keeps the driver's 10.
  run.setup.displays = {testing_support::Display("\\\\.\\DISPLAY1", {0, 0, 1024, 768})};
  run.setup.files[kConfig] = "15USB_HALVODX=10\r\n";
  TouchScreenTable& screens = Table();
  screens.LoadScreenConfig(kConfig, 0);
  EXPECT_EQ(screens.ScreenRecord(0).Calibration.HalvoDx, 16);
  EXPECT_EQ(screens.ScreenRecord(0).Boundary.MinX, 10);
}

// A file that cannot be opened leaves the record exactly as the driver reported it.
TEST_F(LoadScreenConfigTest, AMissingUnreadableOrFolderPathChangesNothing) {
  run.setup.files["C:\\Locked.txt"] = "Frequency=100\r\n";
  TouchScreenTable& screens = Table();
  run.Computer().files().SetLocked("C:\\Locked.txt", true);
  // A copy, since ScreenRecord refers to the live record and a reference would compare the record
  // with itself.
  const TouchScreenRecord before = screens.ScreenRecord(0);
  for (const std::string& path : {kConfig, std::string("C:\\Locked.txt"),
                                  std::string("C:\\Program Files"), std::string("")}) {
    SCOPED_TRACE(path);
    screens.LoadScreenConfig(path, 0);
    const TouchScreenRecord& after = screens.ScreenRecord(0);
    EXPECT_EQ(std::memcmp(&after.Calibration, &before.Calibration, sizeof before.Calibration), 0);
    EXPECT_EQ(std::memcmp(&after.Boundary, &before.Boundary, sizeof before.Boundary), 0);
    EXPECT_EQ(after.Beep.Frequency, before.Beep.Frequency);
  }
  EXPECT_TRUE(run.Computer().events().OfKind("message_box").empty());
}

// Only the offsets the file gives are aligned; the driver's (100, 200) stay exactly, each on its
// own, on a display right of and below the primary's corner, which shifts both. The rest of the
// alignment is the same either way.
TEST_F(LoadScreenConfigTest, OnlyTheOffsetsTheFileGivesAreAligned) {
  struct Case {
    std::string file;
    std::string path;  // the configuration path Pelmar reads
    uint32_t flags;
    int32_t offsetX, offsetY;
  };
  const uint32_t kUsb15 = loader::kSize15 | loader::kUsb;
  // Display 1 is 1024..2048 x 768..1536 of a 2048 x 1536 desktop: X grows by 0.5 * 65535, a
  // file's Y becomes (Y - 65536) * 0.5 + 65536.
  const int32_t kShiftX = 32767;
  // Hexadecimal 14 is 20, and (20 - 65536) / 2 + 65536 = 32778. Hexadecimal A is 10, which becomes
  // 10 + 32767 = 32777.
  const auto alignedY = [](int32_t y) { return (y - 65536) / 2 + 65536; };
  const std::vector<Case> cases = {
      {"15USB_OFFSETX=A\r\n15USB_OFFSETY=14\r\n", kConfig, kUsb15, 10 + kShiftX, alignedY(20)},
      {"15USB_OFFSETX=A\r\n", kConfig, kUsb15, 10 + kShiftX, 200},
      {"15USB_OFFSETY=14\r\n", kConfig, kUsb15, 100, alignedY(20)},
      {"15USB_HALVODX=1\r\nFrequency=1\r\n", kConfig, kUsb15, 100, 200},
      {"15USB_OFFSETX=A\r\n15USB_OFFSETY=14\r\n", "C:\\Missing.txt", kUsb15, 100, 200},
      {"15USB_OFFSETX=A\r\n15USB_OFFSETY=14\r\n", "C:\\Program Files", kUsb15, 100, 200},
      {"15USB_OFFSETX=A\r\n15USB_OFFSETY=14\r\n", kConfig, loader::kSizeNotIdentified, 100, 200},
      {"19USB_OFFSETX=A\r\n19USB_OFFSETY=14\r\n", kConfig, loader::kSizeNotIdentified, 100, 200},
  };
  run.setup.displays = {testing_support::Display("\\\\.\\DISPLAY1", {0, 0, 1024, 768}, 1),
                        testing_support::Display("\\\\.\\DISPLAY2", {1024, 768, 2048, 1536})};
  TouchScreenTable& screens = Table();
  loader::DisplayTable displays(run.Computer().platform(), run.displays);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " at " + c.path);
    // The keys go to kConfig in each case, also where the case reads another path; there the
    // driver's offsets must stay.
    run.Computer().files().WriteFile(kConfig, c.file);
    screens.ReadDriverSettings();
    screens.ScreenRecord(0).HardwareFlags = c.flags;
    // Twice, as a file read once and aligned once at every load.
    for (int load = 0; load < 2; ++load) {
      // The load reads the file's 10 anew before the second alignment, so X ends at 32777 again
      // and not at 32777 + 32767 = 65544. An offset the file does not give, such as the driver's
      // 100, must come through both rounds unshifted.
      screens.LoadScreenConfig(c.path, 0);
      screens.AlignScreenToDisplay(0, displays.Record(1));
    }
    const TouchScreenRecord& r = screens.ScreenRecord(0);
    EXPECT_EQ(r.Calibration.OffsetX, c.offsetX);
    EXPECT_EQ(r.Calibration.OffsetY, c.offsetY);
    // These hold for each case, even with a missing file or an unidentified screen, because
    // AlignScreenToDisplay is called directly. Half of 49151 is cut to 24575, and MinY is 768 + 2.
    EXPECT_EQ(r.Calibration.PositionX, 1024);
    EXPECT_EQ(r.Calibration.OriginY, 768);
    EXPECT_EQ(r.Calibration.XConsumption, 24575);
    EXPECT_EQ(r.Boundary.MinY, 770);
  }
}

}  // namespace
