/*
 * Checks the conversion between a DriverSetup and its JSON form in both directions. Most tests
 * pass JSON text to ReadText, which parses it and hands it to DriverStateJson::Read under the path
 * "/driver", and then look at the fields of the result. The write tests go the other way, and the
 * round trip chains both: write, dump to text, parse, read, write again. The parameterized suite
 * at the end feeds documents that must be refused and checks the path and the reason carried by
 * the RigError.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sim/driver/DriverStateJson.h"
#include "sim/driver/RigError.h"

namespace sim {
namespace {

// The text is the driver object itself, not a document with a "driver" key; "/driver" is only the
// prefix that error paths start with. Text that is not well-formed JSON fails in the parser with
// the library's own exception, not a RigError, so each bad case below has to be valid JSON.
DriverSetup ReadText(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  return DriverStateJson::Read(RigValue(json, "/driver"));
}

// The first screen gives a value for each kind of setting and the second is empty, so one document
// shows both reading and defaults. Blocks are filled by field name, not by position: "MinX" comes
// first in this boundary, yet 1023 must still land in MaxX. A block may also name just some of its
// fields, as the calibration does here.
TEST(DriverStateJson, ReadsTheRigsDriverObject) {
  const DriverSetup setup = ReadText(R"({
    "screen_info_result": 0,
    "screens": [
      { "diagnostics": 1, "size_answer": [48, 36], "answer_on_attempt": 2, "mounted_on": 1,
        "calibration": { "HalvoDx": 4000, "OffsetX": -100, "OriginY": 768 },
        "boundary": { "MinX": 0, "MaxX": 1023, "MinY": 0, "MaxY": 767, "Mode": 2 },
        "beep": { "Function": 1, "Frequency": 1000, "Duration": 50 },
        "drag_delay": [1, 2, 3],
        "right_click_on_hold": [1, 2, 3, 4, 5, 6, 7],
        "mouse_mode": 65535 },
      {}
    ]})");
  // A fatal check, because the lines below index screens 0 and 1 and would read past the end of a
  // shorter vector.
  ASSERT_EQ(setup.screens.size(), 2u);
  const ScreenSetup& s = setup.screens[0];
  EXPECT_EQ(s.diagnostics, 1);
  // Must hold before the dereferences that follow, since reading an empty optional is undefined.
  ASSERT_TRUE(s.size_answer.has_value());
  EXPECT_EQ((*s.size_answer)[0], 48);
  EXPECT_EQ((*s.size_answer)[1], 36);
  EXPECT_EQ(s.answer_on_attempt, 2);
  EXPECT_EQ(s.mounted_on, 1);
  EXPECT_EQ(s.calibration.HalvoDx, 4000);
  EXPECT_EQ(s.calibration.OffsetX, -100);
  EXPECT_EQ(s.calibration.OriginY, 768);
  EXPECT_EQ(s.boundary.MaxX, 1023);
  EXPECT_EQ(s.boundary.MaxY, 767);
  EXPECT_EQ(s.boundary.Mode, 2);
  EXPECT_EQ(s.beep.Frequency, 1000);
  // The last element of each word array is checked, so a reader that stopped early or filled from
  // the wrong end would show: [1, 2, 3] has to put 3 in Words[2].
  EXPECT_EQ(s.drag_delay.Words[2], 3);
  EXPECT_EQ(s.right_click_on_hold.Words[6], 7);
  // The largest value sixteen bits hold; 65536 is refused in the error suite.
  EXPECT_EQ(s.mouse_mode, 65535);

  // An absent size_answer or mounted_on stays empty, which is different from zero. The attempt
  // number defaults to 1, because attempts are counted from one and 0 is refused.
  const ScreenSetup& defaults = setup.screens[1];
  EXPECT_EQ(defaults.diagnostics, 0);
  EXPECT_FALSE(defaults.size_answer.has_value());
  EXPECT_EQ(defaults.answer_on_attempt, 1);
  EXPECT_FALSE(defaults.mounted_on.has_value());
  EXPECT_EQ(defaults.calibration.HalvoDx, 0);
}

// Only "call" and "status" are required in a fault. Without the others it has no screen, starts
// with the first matching call and has no limit on how often it fires.
TEST(DriverStateJson, ReadsFaultsWithTheirDefaults) {
  const DriverSetup setup = ReadText(R"({
    "screens": [{}, {}],
    "faults": [
      { "call": "HalvoGetCalibrationData", "status": -1, "screen": 1, "from": 3, "times": 2 },
      { "call": "HalvoIF_SendTouchsetCommand", "status": 7 }
    ]})");
  ASSERT_EQ(setup.faults.size(), 2u);
  // The members run call, status, screen, from, times. The extra parentheses are needed because
  // the preprocessor would otherwise split the macro argument at the commas inside the braces.
  EXPECT_EQ(setup.faults[0], (DriverFault{"HalvoGetCalibrationData", -1, 1, 3, 2}));
  EXPECT_EQ(setup.faults[1], (DriverFault{"HalvoIF_SendTouchsetCommand", 7, {}, 1, {}}));
}

// A key that starts with an underscore is ignored in the driver object, a screen, a block and a
// fault, whatever the type of its value: numbers and strings both occur here. Without this rule
// the same keys would be refused as unknown. A beep block holding nothing but a comment is still a
// valid block.
TEST(DriverStateJson, CommentsAreSkippedAtEveryLevel) {
  const DriverSetup setup = ReadText(R"({
    "_": 1,
    "screens": [{ "_note": "x", "calibration": { "_": "y", "HalvoDx": 5 }, "beep": { "_": 0 } }],
    "faults": [{ "_": "z", "call": "HalvoSetBeep", "status": 1 }]})");
  EXPECT_EQ(setup.screens.at(0).calibration.HalvoDx, 5);
  EXPECT_EQ(setup.faults.at(0).call, "HalvoSetBeep");
}

// An empty object is a complete description of a driver: installed, with no screens. For the two
// optional screen settings, null reads the same as leaving the key out; elsewhere null is an
// error, as the error suite shows for an array element.
TEST(DriverStateJson, MissingDriverPartsTakeTheirDefaults) {
  const DriverSetup setup = ReadText("{}");
  EXPECT_EQ(setup.screen_info_result, 0);
  EXPECT_TRUE(setup.screens.empty());
  EXPECT_FALSE(ReadText(R"({"screens": [{"size_answer": null, "mounted_on": null}]})")
                   .screens[0]
                   .size_answer.has_value());
}

TEST(DriverStateJson, WrittenStateReadsBackUnchanged) {
  DriverSetup setup;
  setup.screen_info_result = -3;
  ScreenSetup s;
  // The values differ from field to field, so two swapped fields cannot cancel out. They follow
  // the declaration order, and the last named one, OriginY, gets the only negative number. The
  // final member, the driver's own words, stays zero because it has no place in the JSON and could
  // not survive the trip.
  s.calibration = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -18, {}};
  s.boundary = {1022, 2, 766, -2, {}, 2};
  s.beep = {1, 2000, 75};
  s.drag_delay = {{7, 8, 9}};
  s.right_click_on_hold = {{-1, -2, -3, -4, -5, -6, -7}};
  // Sets the top bit, so a detour through a signed sixteen-bit type would come back negative
  // instead of as 32769.
  s.mouse_mode = 0x8001;
  s.diagnostics = 2;
  // Both ends of the byte range. The 0 also has to remain a present value and not be taken for a
  // missing one.
  s.size_answer = std::array<uint8_t, 2>{255, 0};
  s.answer_on_attempt = 3;
  s.mounted_on = 2;
  setup.screens = {s, ScreenSetup{}};
  // One fault with every member set and one with the optional members empty, so both forms pass
  // through the writer.
  setup.faults = {{"HalvoSetBeep", 4, 1, 2, 3}, {"HalvoGetScreenInfo", -1, {}, 1, {}}};

  const nlohmann::ordered_json written = DriverStateJson::Write(setup);
  // Going through text makes the reader face what a file would hold, not the in-memory value the
  // writer built.
  const nlohmann::json reparsed = nlohmann::json::parse(written.dump());
  const DriverSetup back = DriverStateJson::Read(RigValue(reparsed, ""));
  // Comparing two writes covers each field the writer emits, but a field it dropped would be
  // missing from both and go unnoticed. The direct checks on the values read back close that gap.
  EXPECT_EQ(DriverStateJson::Write(back), written);
  EXPECT_EQ(back.screen_info_result, -3);
  EXPECT_EQ(back.screens[0].calibration.OriginY, -18);
  EXPECT_EQ(back.screens[0].boundary.MinY, -2);
  EXPECT_EQ(back.screens[0].mouse_mode, 0x8001);
  EXPECT_EQ(back.screens[0].size_answer, (std::array<uint8_t, 2>{255, 0}));
  EXPECT_EQ(back.screens[0].mounted_on, 2);
  EXPECT_FALSE(back.screens[1].size_answer.has_value());
  EXPECT_EQ(back.faults, setup.faults);
}

// When the driver is not installed, the flag is the whole output; the reader refuses other driver
// keys beside it, so writing screens or a result as well would make a file that cannot be read
// back. Leaving the key out means installed.
TEST(DriverStateJson, ADriverNotInstalledIsWrittenAsSuchAndReadsBack) {
  DriverSetup absent;
  absent.installed = false;
  const nlohmann::ordered_json written = DriverStateJson::Write(absent);
  // The JSON library takes a list of pairs that start with a string as an object, so this is
  // {"installed": false} and not a nested array.
  EXPECT_EQ(written, nlohmann::ordered_json({{"installed", false}}));
  EXPECT_FALSE(ReadText(written.dump()).installed);
  EXPECT_TRUE(ReadText(R"({"installed": true, "screens": [{}]})").installed);
  EXPECT_TRUE(ReadText("{}").installed);
}

// WriteScreens emits only the six blocks a driver call can set. The settings that steer the
// simulation, such as diagnostics and size_answer, are left out, as are the DriverWords. Fields
// that were never set are still written, as zeros.
TEST(DriverStateJson, ResultScreensNameEveryFieldInBlockOrder) {
  ScreenSetup s;
  s.calibration.HalvoDx = 4000;
  s.boundary.MaxX = 1022;
  s.right_click_on_hold.Words[6] = 9;
  const nlohmann::ordered_json screens = DriverStateJson::WriteScreens({s});
  ASSERT_EQ(screens.size(), 1u);
  const nlohmann::ordered_json& screen = screens[0];

  std::vector<std::string> keys;
  // The order can be checked because ordered_json keeps keys as they were inserted; the plain json
  // type would hand them back sorted by name.
  for (const auto& item : screen.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"calibration", "boundary", "beep", "drag_delay",
                                            "right_click_on_hold", "mouse_mode"}));
  std::vector<std::string> calibration;
  for (const auto& item : screen["calibration"].items()) calibration.push_back(item.key());
  EXPECT_EQ(calibration,
            (std::vector<std::string>{
                "Reserved", "XConsumption", "HalvoDx", "OffsetX", "YConsumption", "HalvoDy",
                "OffsetY", "XySwap", "Active", "Mode", "ResolutionX", "ResolutionY", "DesktopWidth",
                "DesktopHeight", "PositionX", "PositionY", "OriginX", "OriginY"}));
  std::vector<std::string> boundary;
  for (const auto& item : screen["boundary"].items()) boundary.push_back(item.key());
  EXPECT_EQ(boundary, (std::vector<std::string>{"MaxX", "MinX", "MaxY", "MinY", "Mode"}));
  EXPECT_EQ(screen["calibration"]["HalvoDx"], 4000);
  EXPECT_EQ(screen["boundary"]["MaxX"], 1022);
  EXPECT_EQ(screen["beep"].size(), 3u);
  EXPECT_EQ(screen["drag_delay"], nlohmann::ordered_json::array({0, 0, 0}));
  EXPECT_EQ(screen["right_click_on_hold"][6], 9);
  EXPECT_EQ(screen["mouse_mode"], 0);
}

// One document that must be refused. The path is compared in full, while the reason only has to
// contain the given text, so its wording can grow without breaking the case.
struct BadDriver {
  const char* json;
  const char* path;
  const char* why;  // a part of the reason
};

// GoogleTest finds this by argument lookup in the type's own namespace and uses it to show the
// parameter as its JSON text instead of raw bytes.
void PrintTo(const BadDriver& c, std::ostream* out) { *out << c.json; }

class DriverStateJsonErrorTest : public ::testing::TestWithParam<BadDriver> {};

TEST_P(DriverStateJsonErrorTest, NamesThePathAndTheReason) {
  const BadDriver& c = GetParam();
  try {
    ReadText(c.json);
    // FAIL records the failure and returns from the test, so it does not end up in the handler
    // below. An exception of another type is not caught here, and GoogleTest reports it as a
    // failure.
    FAIL() << "accepted " << c.json;
  } catch (const RigError& error) {
    EXPECT_EQ(error.path, c.path) << c.json;
    EXPECT_NE(error.why.find(c.why), std::string::npos) << error.why;
  }
}

// The path names the offending element, or its container when a key is missing or an array has the
// wrong length. Range cases sit one step outside the limit: 2147483648 is one above the largest
// 32-bit integer. In a path, "~" becomes "~0" and "/" becomes "~1", so the key a/b~c appears as
// a~1b~0c. The uninstalled flag forbids other keys even when they come before it. A fault's screen
// is checked against the screens of the same document, so screen 0 is refused when there are none.
INSTANTIATE_TEST_SUITE_P(
    Faults, DriverStateJsonErrorTest,
    ::testing::Values(
        BadDriver{R"([])", "/driver", "expected an object"},
        BadDriver{R"({"installed": false, "screens": []})", "/driver/screens", "unknown key"},
        BadDriver{R"({"screen_info_result": 0, "installed": false})", "/driver/screen_info_result",
                  "unknown key"},
        BadDriver{R"({"installed": 0})", "/driver/installed", "expected true or false"},
        BadDriver{R"({"screen_info_result": "0"})", "/driver/screen_info_result",
                  "expected an integer, got a string"},
        BadDriver{R"({"screen_info_result": 2147483648})", "/driver/screen_info_result",
                  "out of range"},
        BadDriver{R"({"screen_info_result": -2147483649})", "/driver/screen_info_result",
                  "out of range"},
        BadDriver{R"({"screen_info_result": 1.5})", "/driver/screen_info_result",
                  "expected an integer"},
        BadDriver{R"({"screen": []})", "/driver/screen", "unknown key \"screen\""},
        BadDriver{R"({"screens": {}})", "/driver/screens", "expected an array"},
        BadDriver{R"({"screens": [{}, 3]})", "/driver/screens/1", "expected an object"},
        BadDriver{R"({"screens": [{}, {"size_answer": [48, 256]}]})",
                  "/driver/screens/1/size_answer/1", "out of range"},
        BadDriver{R"({"screens": [{}, {"size_answer": [-1, 36]}]})",
                  "/driver/screens/1/size_answer/0", "out of range"},
        BadDriver{R"({"screens": [{}, {"size_answer": ["48", 36]}]})",
                  "/driver/screens/1/size_answer/0", "expected an integer"},
        BadDriver{R"({"screens": [{"size_answer": [48]}]})", "/driver/screens/0/size_answer",
                  "array of 2"},
        BadDriver{R"({"screens": [{"size_answer": 48}]})", "/driver/screens/0/size_answer", "pair"},
        BadDriver{R"({"screens": [{"answer_on_attempt": 0}]})",
                  "/driver/screens/0/answer_on_attempt", "out of range: 0 is not in 1.."},
        BadDriver{R"({"screens": [{"mounted_on": -1}]})", "/driver/screens/0/mounted_on",
                  "out of range"},
        BadDriver{R"({"screens": [{"diagnostics": true}]})", "/driver/screens/0/diagnostics",
                  "expected an integer, got a boolean"},
        BadDriver{R"({"screens": [{"mouse_mode": 65536}]})", "/driver/screens/0/mouse_mode",
                  "out of range: 65536 is not in 0..65535"},
        BadDriver{R"({"screens": [{"calibration": {"HalvoDX": 1}}]})",
                  "/driver/screens/0/calibration/HalvoDX", "unknown block field \"HalvoDX\""},
        BadDriver{R"({"screens": [{"calibration": {"DriverWords": 1}}]})",
                  "/driver/screens/0/calibration/DriverWords", "unknown block field"},
        BadDriver{R"({"screens": [{"boundary": {"MaxX": 4294967295}}]})",
                  "/driver/screens/0/boundary/MaxX", "out of range"},
        BadDriver{R"({"screens": [{"beep": [1, 2, 3]}]})", "/driver/screens/0/beep",
                  "expected an object"},
        BadDriver{R"({"screens": [{"drag_delay": [1, 2]}]})", "/driver/screens/0/drag_delay",
                  "array of 3"},
        BadDriver{R"({"screens": [{"right_click_on_hold": [1, 2, 3, 4, 5, 6, null]}]})",
                  "/driver/screens/0/right_click_on_hold/6", "expected an integer, got null"},
        BadDriver{R"({"screens": [{"touch_mode": 1}]})", "/driver/screens/0/touch_mode",
                  "unknown key"},
        BadDriver{R"({"screens": [{"a/b~c": 1}]})", "/driver/screens/0/a~1b~0c", "unknown key"},
        BadDriver{R"({"faults": {}})", "/driver/faults", "expected an array"},
        BadDriver{R"({"faults": [{"status": 1}]})", "/driver/faults/0", "missing key \"call\""},
        BadDriver{R"({"faults": [{"call": "HalvoGetBeep"}]})", "/driver/faults/0",
                  "missing key \"status\""},
        BadDriver{R"({"faults": [{"call": "HalvoGetBeep", "status": 0}]})",
                  "/driver/faults/0/status", "must not be 0"},
        BadDriver{R"({"faults": [{"call": "GetBeep", "status": 1}]})", "/driver/faults/0/call",
                  "unknown driver operation \"GetBeep\" (known: HalvoGetScreenInfo, "},
        BadDriver{R"({"faults": [{"call": "HalvoGetBeep", "status": 1, "screen": 0}]})",
                  "/driver/faults/0/screen", "no touch screen 0: the driver has 0"},
        BadDriver{R"({"faults": [{"call": "HalvoGetBeep", "status": 1, "from": 0}]})",
                  "/driver/faults/0/from", "out of range"},
        BadDriver{R"({"faults": [{"call": "HalvoGetBeep", "status": 1, "times": 0}]})",
                  "/driver/faults/0/times", "out of range"},
        BadDriver{R"({"faults": [{"call": "HalvoGetBeep", "status": 1, "after": 2}]})",
                  "/driver/faults/0/after", "unknown key"}));

}  // namespace
}  // namespace sim
