/*
 * Runs the touchrig command in process, as a shell would call it, and checks what comes back: the
 * exit code, the text on the two output streams and the result JSON. A fixture test writes a rig
 * into its own temporary folder, passes the path to TouchrigCommand::Run and then reads the
 * captured streams or parses the result file. Two parameterised suites cover refusals, one for
 * faulty rigs and one for faulty command lines, and the other tests follow single programs through
 * a whole run. The order matters: the rig must be on disk before the run, and the result can be
 * read only after a run that wrote it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/touchrig/TemporaryFolder.h"
#include "tools/touchrig/TouchrigCommand.h"

namespace touchrig {
namespace {

// A folder for the rig and result files of one test, and the command run on them.
class TouchrigCommandTest : public ::testing::Test {
 protected:
  // Writes in binary mode, so a newline stays one byte on Windows too and the byte offsets that
  // the command reports match the text given here. The stream is a temporary that closes at the
  // end of its statement, so the file is complete before the path is returned. A second call in
  // one test replaces the first rig, since the name is fixed.
  std::string WriteRig(const std::string& text) {
    const std::string path = (folder_.path() / "rig.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string ResultPath() const { return (folder_.path() / "result.json").string(); }
  // Empties both streams first, so a test that runs the command several times compares the output
  // of its latest run alone.
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return TouchrigCommand::Run(args, out_, err_);
  }
  // Reads the file again at each call, so after a second run it gives the second result. Parsing
  // throws if there is no file or no valid JSON in it; that is why callers assert the exit code
  // first, which gives a clearer failure.
  nlohmann::json Result() const {
    std::ifstream in(ResultPath());
    return nlohmann::json::parse(in);
  }

  // GoogleTest builds a new fixture object for each test, so rigs and results are not shared
  // between tests.
  TemporaryFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// A rig for a run that goes through. It leaves out the displays, yet mounting the screen on
// display 0 is accepted, so a default display stands in; the MountedOnMissingDisplay case shows
// that index 1 is then refused. In the raw string the doubled backslashes and the \r\n are JSON
// escapes, which the command's parser turns into single backslashes and a real line end.
constexpr const char* kOneScreen = R"({
  "driver": { "screens": [ { "diagnostics": 1, "size_answer": [48, 36], "mounted_on": 0,
                             "boundary": { "MaxX": 1023, "MaxY": 767, "Mode": 2 } } ] },
  "double_click": { "width": 6, "height": 5, "time": 400 },
  "files": { "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT": "Frequency=1000\r\n" }
})";

// One faulty rig. The name becomes part of the test's name, and the path is the JSON Pointer that
// the message must give for the fault, with "/" for the document as a whole.
struct BadRig {
  const char* name;
  const char* json;
  const char* path;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BadRig. Without it a failure would print the struct's raw bytes instead of the case name.
void PrintTo(const BadRig& c, std::ostream* out) { *out << c.name; }

// Takes WithParamInterface rather than TestWithParam, because the latter would bring in a second
// ::testing::Test base beside the one from the fixture.
class BadRigTest : public TouchrigCommandTest, public ::testing::WithParamInterface<BadRig> {};

// The message must have the form "file: path: reason" and a line end. A result path is passed as
// well, to show that a refused rig leaves no result file behind.
TEST_P(BadRigTest, IsRefusedWithOneLineNamingFilePathAndReason) {
  const std::string file = WriteRig(GetParam().json);
  EXPECT_EQ(Run({"pelmar", file, "--result", ResultPath()}), TouchrigCommand::kBadRig);
  const std::string message = err_.str();
  const std::string prefix = file + ": " + GetParam().path + ": ";
  // Searching backwards from position 0 can match at position 0 alone, so this asks whether the
  // message starts with the prefix.
  EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
  // The one extra character is the line end, so the size must exceed the prefix by at least two:
  // one character of reason and the newline.
  EXPECT_GT(message.size(), prefix.size() + 1) << "a reason follows the path";
  // The first newline must also be the last character. An empty message would pass here, as npos
  // equals 0 - 1, but the prefix check above refuses it.
  EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
  EXPECT_EQ(out_.str(), "") << "nothing ran";
  EXPECT_FALSE(std::filesystem::exists(ResultPath()));
}

// An unknown or repeated key is named by its own path, an absent member by the object that lacks
// it: a display without a device gives /displays/0. A slash inside a key is written ~1, as JSON
// Pointer demands, so the key C:\a/b ends in C:\a~1b. Rect edges are exclusive, so 10 to 10 is
// empty, and -2147483648 to 2147483647 is 4294967295 wide, more than a signed 32-bit width can
// hold. The final lambda names the tests, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rigs, BadRigTest,
    ::testing::Values(
        BadRig{"SyntaxError", "{\"files\": {", "/"}, BadRig{"NotAnObject", "[1, 2]", "/"},
        BadRig{"UnknownTopLevelKey", R"({"dispalys": []})", "/dispalys"},
        BadRig{"ProgramFilesNotAString", R"({"program_files": 3})", "/program_files"},
        BadRig{"ProgramFilesRelative", R"({"program_files": "Program Files"})", "/program_files"},
        BadRig{"FaultOnUnknownCall",
               R"({"driver": {"faults": [{"call": "HalvoGetCalibration", "status": 1}]}})",
               "/driver/faults/0/call"},
        BadRig{"FaultThatSucceeds",
               R"({"driver": {"faults": [{"call": "HalvoSetBeep", "status": 0}]}})",
               "/driver/faults/0/status"},
        BadRig{"KeyTwiceAtTheTop", R"({"cwd": "C:\\", "module": "C:\\P.exe", "cwd": "C:\\"})",
               "/cwd"},
        BadRig{"KeyTwiceAfterNestedArrays",
               R"({"displays": [{"device": "D", "rect": [0, 0, 8, 8], "mode": [8, 8]},
                                {"device": "E", "rect": [8, 0, 16, 8], "device": "F"}]})",
               "/displays/1/device"},
        BadRig{"KeyTwiceInAFault",
               R"({"driver": {"faults": [{"call": "HalvoSetBeep", "status": 1, "status": 2}]}})",
               "/driver/faults/0/status"},
        BadRig{"CommentTwice", R"({"_": "a", "_": "b"})", "/_"},
        BadRig{"KeyTwiceNamedWithASlash", R"({"files": {"C:\\a/b": "", "C:\\a/b": "x"}})",
               "/files/C:\\a~1b"},
        BadRig{"CommentsDoNotHideAMisspeltKey",
               R"({"double_click": {"_why": "slow", "tiem": 900}})", "/double_click/tiem"},
        BadRig{"RectOfThree", R"({"displays": [{"device": "D", "rect": [0, 0, 1]}]})",
               "/displays/0/rect"},
        BadRig{"RectNotInts", R"({"displays": [{"device": "D", "rect": [0, 0, 1.5, 9]}]})",
               "/displays/0/rect/2"},
        BadRig{"EmptyRect", R"({"displays": [{"device": "D", "rect": [10, 0, 10, 768]}]})",
               "/displays/0/rect"},
        BadRig{"RectWiderThan32Bits",
               R"({"displays": [{"device": "D", "rect": [-2147483648, 0, 2147483647, 1]}]})",
               "/displays/0/rect"},
        BadRig{"NumberBeyondADouble", R"({"double_click": {"time": 1e400}})", "/"},
        BadRig{
            "DeviceNameTooLong",
            R"({"displays": [{"device": "\\\\.\\DISPLAY1\\Monitor0\\SomethingElse", "rect": [0, 0, 8, 8]}]})",
            "/displays/0/device"},
        BadRig{"DisplayWithoutDevice", R"({"displays": [{"rect": [0, 0, 1024, 768]}]})",
               "/displays/0"},
        BadRig{"DisplayUnknownKey",
               R"({"displays": [{"device": "D", "rect": [0, 0, 8, 8], "primary": true}]})",
               "/displays/0/primary"},
        BadRig{"ModeOfZero",
               R"({"displays": [{"device": "D", "rect": [0, 0, 8, 8], "mode": [0, 8]}]})",
               "/displays/0/mode/0"},
        BadRig{"DpiOfZero", R"({"displays": [{"device": "D", "rect": [0, 0, 8, 8], "dpi": 0}]})",
               "/displays/0/dpi"},
        BadRig{"DpiTooWide",
               R"({"displays": [{"device": "D", "rect": [0, 0, 8, 8], "dpi": 4294967296}]})",
               "/displays/0/dpi"},
        BadRig{"FlagsTooWide",
               R"({"displays": [{"device": "D", "rect": [0, 0, 8, 8], "flags": 4294967296}]})",
               "/displays/0/flags"},
        BadRig{"BlockFieldUnknown", R"({"driver": {"screens": [{"beep": {"Volume": 3}}]}})",
               "/driver/screens/0/beep/Volume"},
        BadRig{"SizeAnswerByte", R"({"driver": {"screens": [{}, {"size_answer": [48, 300]}]}})",
               "/driver/screens/1/size_answer/1"},
        BadRig{"AnswerOnAttemptZero", R"({"driver": {"screens": [{"answer_on_attempt": 0}]}})",
               "/driver/screens/0/answer_on_attempt"},
        BadRig{"MountedOnMissingDisplay", R"({"driver": {"screens": [{"mounted_on": 1}]}})",
               "/driver/screens/0/mounted_on"},
        BadRig{"CalibrationWordTooBig",
               R"({"driver": {"screens": [{"calibration": {"OffsetX": 2147483648}}]}})",
               "/driver/screens/0/calibration/OffsetX"},
        BadRig{"DoubleClickTimeNegative", R"({"double_click": {"time": -1}})",
               "/double_click/time"},
        BadRig{"DoubleClickUnknown", R"({"double_click": {"speed": 1}})", "/double_click/speed"},
        BadRig{"FileContentNotString", R"({"files": {"C:\\a.txt": 5}})", "/files/C:\\a.txt"},
        BadRig{"FilePathRelative", R"({"files": {"a.txt": ""}})", "/files/a.txt"},
        // ".." is read as Windows reads it, so these two name one file.
        BadRig{"FilePathGivenTwiceThroughDotDot",
               R"({"files": {"C:\\A.TXT": "", "C:\\x\\..\\a.txt": ""}})",
               "/files/C:\\x\\..\\a.txt"},
        BadRig{"ProgramPathGivenTwiceThroughDotDot",
               R"({"programs": {"C:\\A.EXE": "idle", "C:\\x\\..\\a.exe": "idle"}})",
               "/programs/C:\\x\\..\\a.exe"},
        // 0xC3 0xA9 twice: as the character and as two escaped bytes.
        BadRig{"KeyGivenTwiceAsEscapedBytes",
               R"({"registry": {"HKLM\\S": {"\u00e9": "", "\uf7c3\uf7a9": ""}}})",
               "/registry/HKLM\\S/\xEF\x9F\x83\xEF\x9E\xA9"},
        BadRig{"FilePathWithSlash", R"({"files": {"C:\\a/b?.txt": ""}})", "/files/C:\\a~1b?.txt"},
        BadRig{"RegistryOutsideHklm", R"({"registry": {"HKCU\\Software": {}}})",
               "/registry/HKCU\\Software"},
        BadRig{"RegistryDataNeitherTextNorNumber", R"({"registry": {"HKLM\\S": {"V": true}}})",
               "/registry/HKLM\\S/V"},
        BadRig{"RegistryDwordNegative", R"({"registry": {"HKLM\\S": {"V": -1}}})",
               "/registry/HKLM\\S/V"},
        BadRig{"RegistryDwordTooWide", R"({"registry": {"HKLM\\S": {"V": 4294967296}}})",
               "/registry/HKLM\\S/V"},
        BadRig{"RegistryDwordFractional", R"({"registry": {"HKLM\\S": {"V": 1.5}}})",
               "/registry/HKLM\\S/V"},
        BadRig{"ProgramUnknown", R"({"programs": {"C:\\Halvo.exe": "setup"}})",
               "/programs/C:\\Halvo.exe"},
        BadRig{"ProgramKindUnknown", R"({"programs": {"C:\\Halvo.exe": {"kind": "x"}}})",
               "/programs/C:\\Halvo.exe/kind"},
        BadRig{"ProcessWithoutPath", R"({"processes": [{"image": "Quorix.exe"}]})",
               "/processes/0/image"},
        BadRig{"DeniedKeyOutsideHklm", R"({"registry_denied": ["HKCU\\Software"]})",
               "/registry_denied/0"},
        BadRig{"PathNotStrings", R"({"path": ["C:\\Windows", 3]})", "/path/1"},
        BadRig{"SnapshotFailsNotBool", R"({"snapshot_fails": 1})", "/snapshot_fails"},
        BadRig{"UserNotArray", R"({"user": {}})", "/user"},
        BadRig{"UserWithoutOn", R"({"user": [{"key": "escape"}]})", "/user/0"},
        BadRig{"UserUnknownOn", R"({"user": [{"on": "window"}]})", "/user/0/on"},
        BadRig{"UserUnknownAction", R"({"user": [{"on": "dialog", "tap": 1011}]})", "/user/0/tap"},
        BadRig{"UserTwoActions", R"({"user": [{"on": "dialog", "click": 1, "key": "enter"}]})",
               "/user/0/click"},
        BadRig{"UserUnknownKey", R"({"user": [{"on": "prompt", "key": "space"}]})", "/user/0/key"},
        BadRig{"UserDisplayOnDialog", R"({"user": [{"on": "dialog", "display": 0}]})",
               "/user/0/display"},
        BadRig{"UserTemplateOnPrompt", R"({"user": [{"on": "prompt", "template": 1022}]})",
               "/user/0/template"},
        BadRig{"UserNegativeDelay", R"({"user": [{"on": "prompt", "after_ms": -1}]})",
               "/user/0/after_ms"},
        BadRig{"UserTouchWord", R"({"user": [{"on": "prompt", "touch": "centre"}]})",
               "/user/0/touch"},
        BadRig{
            "UserTouchNoSuchScreen",
            R"({"driver": {"screens": [{}]}, "user": [{"on": "prompt", "touch": {"screen": 1}}]})",
            "/user/0/touch/screen"},
        BadRig{"UserTouchOffPanel",
               R"({"driver": {"screens": [{}]},
                   "user": [{"on": "prompt", "touch": {"screen": 0, "at": [0.5, 1.5]}}]})",
               "/user/0/touch/at/1"},
        BadRig{"UserClickAtOfOne", R"({"user": [{"on": "prompt", "click_at": [5]}]})",
               "/user/0/click_at"},
        BadRig{"UserSelectIndexText", R"({"user": [{"on": "dialog", "select": [1013, "2"]}]})",
               "/user/0/select/1"},
        BadRig{"UserTypeNotText", R"({"user": [{"on": "dialog", "type": [1020, 4000]}]})",
               "/user/0/type/1"},
        BadRig{"UserPressOnDialog", R"({"user": [{"on": "dialog", "press": "ok"}]})",
               "/user/0/press"},
        BadRig{"UserPressCancel", R"({"user": [{"on": "message_box", "press": "cancel"}]})",
               "/user/0/press"},
        BadRig{"UserWaitNotBool", R"({"user": [{"on": "dialog", "wait": "yes"}]})",
               "/user/0/wait"}),
    [](const ::testing::TestParamInfo<BadRig>& param_info) { return param_info.param.name; });

// A file that cannot be read gets the same exit code and message form as a faulty rig, with "/" as
// the path because there is no content to point into.
TEST_F(TouchrigCommandTest, AMissingRigFileIsARigFault) {
  const std::string missing = (folder_.path() / "none.json").string();
  EXPECT_EQ(Run({"pelmar", missing}), TouchrigCommand::kBadRig);
  EXPECT_EQ(err_.str().rfind(missing + ": /: cannot read the file", 0), 0u) << err_.str();
}

// Counted from 0, byte 26 is the trailing comma and byte 27 the closing brace that may not follow
// it. The first newline counts as one byte, and the escaped backslash in the key as two.
TEST_F(TouchrigCommandTest, ASyntaxErrorNamesTheByteOffset) {
  const std::string file = WriteRig("{\n  \"files\": {\"C:\\\\a\": \"x\",}\n}");
  EXPECT_EQ(Run({"pelmar", file}), TouchrigCommand::kBadRig);
  EXPECT_NE(err_.str().find("invalid JSON at byte offset 27"), std::string::npos) << err_.str();
}

// One command line that must be refused. The arguments start with the program to run, without the
// name of the command itself.
struct Usage {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const Usage& c, std::ostream* out) { *out << c.name; }

// Built like BadRigTest, for the same reason: one ::testing::Test base, plus GetParam.
class UsageTest : public TouchrigCommandTest, public ::testing::WithParamInterface<Usage> {};

// No case writes rig.json, and the error text must be the usage line and nothing else. So the
// arguments are judged before a rig is opened; otherwise an unreadable file would be reported as a
// rig fault, with another exit code.
TEST_P(UsageTest, BadUsageExitsWithOneAndTheUsageLine) {
  EXPECT_EQ(Run(GetParam().args), TouchrigCommand::kFailed);
  EXPECT_EQ(err_.str(), std::string(TouchrigCommand::kUsage) + "\n");
}

// A logon count must be plain digits within a range: 0 and 1001 fall outside it, while "-1", "+2"
// and "2x" are not plain digits, although a lenient number parser would accept the last two as 2.
// The option belongs to pelmar, so kestrum refuses it even with a good count.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageTest,
    ::testing::Values(Usage{"Nothing", {}}, Usage{"NoRig", {"pelmar"}},
                      Usage{"UnknownProgram", {"setup", "rig.json"}},
                      Usage{"ThreeNames", {"pelmar", "rig.json", "more.json"}},
                      Usage{"ArgsWithoutText", {"pelmar", "rig.json", "--args"}},
                      Usage{"ResultWithoutFile", {"pelmar", "rig.json", "--result"}},
                      Usage{"UnknownOption", {"pelmar", "rig.json", "--fast"}},
                      Usage{"LogonsWithoutCount", {"pelmar", "rig.json", "--logons"}},
                      Usage{"NoLogons", {"pelmar", "rig.json", "--logons", "0"}},
                      Usage{"NegativeLogons", {"pelmar", "rig.json", "--logons", "-1"}},
                      Usage{"LogonsNotANumber", {"pelmar", "rig.json", "--logons", "2x"}},
                      Usage{"LogonsWithSign", {"pelmar", "rig.json", "--logons", "+2"}},
                      Usage{"TooManyLogons", {"pelmar", "rig.json", "--logons", "1001"}},
                      Usage{"LogonsOfKestrum", {"kestrum", "rig.json", "--logons", "2"}}),
    [](const ::testing::TestParamInfo<Usage>& param_info) { return param_info.param.name; });

// The same line that bad usage puts on the error stream goes to standard output here, and the exit
// code is success, because it was asked for. The option works alone and after a program name.
TEST_F(TouchrigCommandTest, HelpPrintsTheUsageOnStandardOutputAndSucceeds) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"pelmar", "--help"}}) {
    EXPECT_EQ(Run(args), TouchrigCommand::kRan);
    EXPECT_EQ(out_.str(), std::string(TouchrigCommand::kUsage) + "\n");
    EXPECT_EQ(err_.str(), "");
  }
}

// A "_" key is put into objects of fixed keys and also into the maps whose keys are data: files,
// registry, registry values and programs. In the maps it would otherwise be taken for an entry,
// such as a file with a relative path, and be refused or turn up in the result.
TEST_F(TouchrigCommandTest, CommentsAreAllowedAtEveryLevel) {
  const std::string file = WriteRig(R"({
    "_": "top",
    "displays": [ { "_": "a display", "device": "D1", "rect": [0, 0, 1024, 768], "flags": 1 } ],
    "driver": { "_": "the driver",
                "screens": [ { "_": "a screen", "calibration": { "_": "block", "HalvoDx": 7 } } ],
                "faults": [ { "_": "a fault", "call": "HalvoSetBeep", "status": 1 } ] },
    "double_click": { "_": "settings", "width": 6 },
    "files": { "_": "not a file" },
    "registry": { "_": "not a key", "HKLM\\SOFTWARE\\X": { "_": "not a value", "V": "1" } },
    "programs": { "_": "not a program" },
    "user": [ { "_": "an entry", "on": "dialog", "wait": true } ]
  })");
  // Asserts rather than expects, since Result would throw if the run had written no file. The
  // message shows why the rig was refused.
  ASSERT_EQ(Run({"pelmar", file, "--quiet", "--result", ResultPath()}), TouchrigCommand::kRan)
      << err_.str();
  const nlohmann::json result = Result();
  EXPECT_EQ(result["double_click"]["width"], 6);
  // A braced list whose elements are pairs starting with a string becomes a JSON object, so this
  // compares with the object holding V alone. A comment kept as a registry value would make the
  // two differ.
  EXPECT_EQ(result["registry"]["HKLM\\SOFTWARE\\X"], (nlohmann::json{{"V", "1"}}));
  for (const nlohmann::json& path : result["files"]) EXPECT_NE(path, "_");
}

// The JSON type of a registry value decides its registry type. 4294967295 is the largest number a
// DWORD holds; the RegistryDwordTooWide case refuses the next one.
TEST_F(TouchrigCommandTest, RegistryNumbersReplayAsDwordsAndTextAsStrings) {
  const std::string file = WriteRig(R"({
    "registry": { "HKLM\\SOFTWARE\\X": { "Low": 0, "High": 4294967295, "Text": "1" } }
  })");
  ASSERT_EQ(Run({"pelmar", file, "--quiet", "--result", ResultPath()}), TouchrigCommand::kRan)
      << err_.str();
  const nlohmann::json values = Result()["registry"]["HKLM\\SOFTWARE\\X"];
  EXPECT_EQ(values, (nlohmann::json{{"High", 4294967295u}, {"Low", 0}, {"Text", "1"}}));
  // Needed beside the comparison above, because the JSON library compares numbers by value: a
  // floating-point 4294967295.0 would count as equal there.
  EXPECT_TRUE(values["High"].is_number_unsigned());
  EXPECT_TRUE(values["Text"].is_string());
}

// Right and bottom edges are exclusive. D2 ends at 32768, so its last pixel is 32767 and it gets
// no warning, while D3 begins at 32768, one too far. D4's last pixel is -32768, which fits, but
// its first is -33792, so it is warned about as well.
TEST_F(TouchrigCommandTest, ADisplayBeyondTheMouseRangeIsWarnedAboutAndTheRunGoesOn) {
  const std::string file = WriteRig(R"({
    "displays": [ { "device": "D1", "rect": [0, 0, 1024, 768], "flags": 1 },
                  { "device": "D2", "rect": [31744, 0, 32768, 768] },
                  { "device": "D3", "rect": [32768, 0, 33792, 768] },
                  { "device": "D4", "rect": [-33792, 0, -32767, 768] } ]
  })");
  ASSERT_EQ(Run({"pelmar", file, "--quiet"}), TouchrigCommand::kRan) << err_.str();
  const std::string prefix = file + ": ";
  // Compares the whole error text, so a warning for D1 or D2 would fail the test. Displays are
  // numbered from 0 in the path, which makes D3 /displays/2. The warnings appear in spite of
  // --quiet, which silences the transcript.
  EXPECT_EQ(err_.str(), prefix +
                            "/displays/2: warning: its pixels reach x = 32768, beyond the "
                            "-32768..32767 of a mouse message, so a touch cannot identify "
                            "this display (the point wraps)\n" +
                            prefix +
                            "/displays/3: warning: its pixels reach x = -33792, beyond "
                            "the -32768..32767 of a mouse message, so a touch cannot "
                            "identify this display (the point wraps)\n");
}

// The configuration file asks for a frequency of 1000 and the screen starts with 700. With no
// display to load for, 700 must survive, yet the run still ends with 0 and leaves its marker file.
TEST_F(TouchrigCommandTest, AComputerWithoutDisplaysRunsAndOnlyTheMarkerIsWritten) {
  const std::string file = WriteRig(R"({
    "displays": [],
    "driver": { "screens": [ { "diagnostics": 1, "size_answer": [48, 36],
                               "beep": { "Frequency": 700 } } ] },
    "files": { "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT": "Frequency=1000\r\n" }
  })");
  ASSERT_EQ(Run({"pelmar", file, "--quiet", "--result", ResultPath()}), TouchrigCommand::kRan)
      << err_.str();
  const nlohmann::json result = Result();
  EXPECT_EQ(result["exit_code"], 0);
  EXPECT_FALSE(result.contains("stalled"));
  EXPECT_EQ(result["screens"][0]["beep"]["Frequency"], 700) << "no screen is written";
  const std::vector<std::string> files = result["files"];
  EXPECT_NE(std::find(files.begin(), files.end(), "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran"),
            files.end());
}

// The rig lists Video.exe but no Pelmar.exe, so the launcher's attempt to start Pelmar is refused.
// That is a finding about the site and not a failure of the command, so the exit code is still
// kRan.
TEST_F(TouchrigCommandTest, AStartThePlatformRefusesIsAnEventOfTheResult) {
  const std::string file = WriteRig(R"({
    "programs": { "C:\\Program Files\\HalvoTouchWorks\\Video.exe": "idle" }
  })");
  ASSERT_EQ(Run({"video", file, "--result", ResultPath()}), TouchrigCommand::kRan) << err_.str();
  const nlohmann::json result = Result();
  std::vector<nlohmann::json> failed;
  for (const nlohmann::json& event : result["events"]) {
    if (event["what"] == "start_failed") failed.push_back(event);
  }
  // Exactly one attempt: a retry by the launcher would add a second event.
  ASSERT_EQ(failed.size(), 1u) << result["events"].dump();
  // The quotes are part of the command line, since the path contains spaces. The launcher does not
  // wait for the program it starts, as the wait check below shows, unlike kestrum with its setup.
  EXPECT_EQ(failed[0]["command_line"], "\"C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe\"");
  EXPECT_EQ(failed[0]["cwd"], "C:\\Program Files\\HalvoTouchWorks");
  EXPECT_EQ(failed[0]["wait"], false);
  EXPECT_NE(out_.str().find("start_failed"), std::string::npos) << out_.str();
}

TEST_F(TouchrigCommandTest, WithoutTheDriverPelmarSaysItFoundNoScreensAndEndsWithZero) {
  // Pelmar run itself, and started by the video launcher: without the driver its screen count
  // fails as not loaded; a driver without screens counts none. Either way the one message.
  const struct {
    // The program given to the command, either Pelmar directly or the launcher that starts it.
    const char* program;
    // JSON text, not a C++ bool: it is pasted into the rig without quotes and so is read as true
    // or false.
    const char* installed;
    // What the transcript must contain for the screen count. The line end is part of it: in the
    // last case it rules out a status such as -> -1 after the call's name.
    const char* countLine;
  } cases[] = {{"pelmar", "false", "driver HalvoGetScreenInfo -> -1\n"},
               {"video", "false", "driver HalvoGetScreenInfo -> -1\n"},
               {"video", "true", "driver HalvoGetScreenInfo\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + ", installed " + c.installed);
    out_.str("");
    const std::string file = WriteRig(std::string(R"({
      "driver": { "installed": )") + c.installed +
                                      R"( },
      "programs": { "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe": "pelmar" }
    })");
    ASSERT_EQ(Run({c.program, file, "--result", ResultPath()}), TouchrigCommand::kRan)
        << err_.str();
    const nlohmann::json result = Result();
    std::vector<nlohmann::json> boxes;
    for (const nlohmann::json& event : result["events"]) {
      // In the launcher cases this shows that Pelmar was started, so the message box below comes
      // from a real run of it.
      EXPECT_NE(event["what"], "start_failed") << event.dump();
      if (event["what"] == "message_box") boxes.push_back(event);
    }
    EXPECT_EQ(result["exit_code"], 0);
    EXPECT_EQ(result["screens"], nlohmann::json::array());
    ASSERT_EQ(boxes.size(), 1u) << result["events"].dump();
    EXPECT_EQ(boxes[0]["text"],
              "No touch screens were found! Please verify that the touch driver is installed.");
    EXPECT_NE(out_.str().find(c.countLine), std::string::npos) << out_.str();
    const std::vector<std::string> files = result["files"];
    // The marker file is the sign of a load. It must be absent here, whereas a computer with
    // screens but no displays does get it.
    EXPECT_EQ(
        std::count(files.begin(), files.end(), "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran"), 0)
        << "no load ran";
  }
}

// Neither the Configuration value nor the service key is given in the rig, so a result that merely
// repeated the rig's registry would fail.
TEST_F(TouchrigCommandTest, KestrumRunsAndTheResultHoldsTheRegistryAndItsStarts) {
  const std::string file = WriteRig(R"({
    "programs": { "C:\\Setup\\Halvo.exe": { "kind": "driver_setup" },
                  "C:\\Setup\\Pelmar.exe": "idle" },
    "registry": { "HKLM\\SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER": { "PelmarRan": "" } }
  })");
  ASSERT_EQ(Run({"kestrum", file, "--quiet", "--result", ResultPath()}), TouchrigCommand::kRan)
      << err_.str();
  const nlohmann::json result = Result();
  EXPECT_EQ(result["exit_code"], 0);
  EXPECT_EQ(result["registry"]["HKLM\\SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER"]["Configuration"],
            "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT");
  EXPECT_TRUE(
      result["registry"].contains("HKLM\\SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen"));
  ASSERT_FALSE(result["events"].empty());
  EXPECT_EQ(result["events"][0]["what"], "start");
  // The space after the closing quote belongs to the expected command line; the comparison is
  // exact.
  EXPECT_EQ(result["events"][0]["command_line"], "\"C:\\Setup\\Halvo.exe\" ");
  EXPECT_EQ(result["events"][0]["cwd"], "C:\\Setup");
  // Kestrum waits for the driver setup to end before it goes on.
  EXPECT_EQ(result["events"][0]["wait"], true);
  for (const nlohmann::json& event : result["events"]) {
    EXPECT_NE(event["what"], "registry") << "registry changes are in the transcript only";
  }
}

// The launcher's rig lists Pelmar, so the start succeeds. The order of the two positions in the
// transcript shows that the launcher has ended before Pelmar's dialog opens.
TEST_F(TouchrigCommandTest, VideoRunsAndPelmarRunsAfterIt) {
  const std::string file =
      WriteRig(R"({ "programs": { "C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe": "pelmar" } })");
  ASSERT_EQ(Run({"video", file}), TouchrigCommand::kRan) << err_.str();
  const std::string transcript = out_.str();
  const size_t videoEnds = transcript.find("exit Video.exe");
  const size_t dialog = transcript.find("dialog 102");
  // Both positions must be checked before they are compared: npos is the largest size_t, so an
  // absent dialog would otherwise count as coming after the exit.
  ASSERT_NE(videoEnds, std::string::npos) << transcript;
  ASSERT_NE(dialog, std::string::npos) << transcript;
  EXPECT_LT(videoEnds, dialog);
}

// Checks the shape of the result: which keys it has, their types and the order of its lists. The
// values come from the small rig above.
TEST_F(TouchrigCommandTest, AGoodRigRunsAndWritesEveryResultKey) {
  const std::string file = WriteRig(kOneScreen);
  ASSERT_EQ(Run({"pelmar", file, "--result", ResultPath()}), TouchrigCommand::kRan) << err_.str();
  const nlohmann::json result = Result();
  for (const char* key :
       {"exit_code", "virtual_ms", "screens", "double_click", "files", "events"}) {
    EXPECT_TRUE(result.contains(key)) << key;
  }
  EXPECT_EQ(result["exit_code"], 0);
  EXPECT_FALSE(result.contains("stalled"));
  EXPECT_GE(result["virtual_ms"].get<int64_t>(), 2000) << "the load waits two seconds";
  ASSERT_EQ(result["screens"].size(), 1u);
  // The rig gives no calibration and three of the boundary's fields, yet the result has 18 and 5.
  // Fields left out of a rig are therefore written too, and a reader of the result need not handle
  // gaps.
  EXPECT_EQ(result["screens"][0]["calibration"].size(), 18u);
  EXPECT_EQ(result["screens"][0]["boundary"].size(), 5u);
  EXPECT_TRUE(result["screens"][0]["drag_delay"].is_array());
  EXPECT_TRUE(result["screens"][0]["mouse_mode"].is_number_integer());
  EXPECT_TRUE(result["double_click"].contains("time"));
  const std::vector<std::string> files = result["files"];
  EXPECT_NE(
      std::find(files.begin(), files.end(), "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"),
      files.end());
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
  ASSERT_FALSE(result["events"].empty());
  // The transcript has driver calls ahead of this dialog, as the next test shows, but the event
  // list starts with the dialog.
  EXPECT_EQ(result["events"][0]["what"], "dialog");
  EXPECT_EQ(result["events"][0]["template"], 102);
  // Virtual time may stand still between two events but must not run backwards.
  int64_t previous = 0;
  for (const nlohmann::json& event : result["events"]) {
    EXPECT_GE(event["t"].get<int64_t>(), previous);
    previous = event["t"];
  }
}

// The calls must appear in the order they were made: first the count of screens, then the size
// query for screen 0, then the dialog. Output that was buffered separately for driver and windows
// would break this order.
TEST_F(TouchrigCommandTest, TheTranscriptShowsTheDriverCallsBeforeWhatFollowsThem) {
  const std::string file = WriteRig(kOneScreen);
  ASSERT_EQ(Run({"pelmar", file}), TouchrigCommand::kRan) << err_.str();
  const std::string transcript = out_.str();
  const size_t count_query = transcript.find("driver HalvoGetScreenInfo");
  const size_t size_query = transcript.find("driver HalvoIF_SendTouchsetCommand screen 0");
  const size_t dialog = transcript.find("dialog 102");
  ASSERT_NE(count_query, std::string::npos) << transcript;
  ASSERT_NE(size_query, std::string::npos) << transcript;
  ASSERT_NE(dialog, std::string::npos) << transcript;
  EXPECT_LT(count_query, size_query);
  EXPECT_LT(size_query, dialog);
  EXPECT_NE(transcript.find("ended with exit code 0; virtual duration "), std::string::npos);
  EXPECT_EQ(transcript.back(), '\n');
}

// A failed call shows the status it returned; a call that succeeded shows none.
TEST_F(TouchrigCommandTest, TheTranscriptShowsAFailedDriverCallWithItsStatus) {
  nlohmann::json rig = nlohmann::json::parse(kOneScreen);
  // The braces build an array with one object in it: the outer pair is the array, the next is the
  // fault, and its three pairs are the members. The rig's parser expects an array even for a
  // single fault.
  rig["driver"]["faults"] = {{{"call", "HalvoSetBeep"}, {"status", 8195}, {"screen", 0}}};
  const std::string file = WriteRig(rig.dump());
  ASSERT_EQ(Run({"pelmar", file}), TouchrigCommand::kRan) << err_.str();
  std::istringstream transcript(out_.str());
  std::vector<std::string> withStatus;
  size_t driverLines = 0;
  // Keeps the line from "driver " onwards, so the comparison at the end does not depend on what
  // the transcript prints before it.
  for (std::string line; std::getline(transcript, line);) {
    const size_t driver = line.find("driver ");
    if (driver == std::string::npos) continue;
    ++driverLines;
    if (line.find(" -> ") != std::string::npos) withStatus.push_back(line.substr(driver));
  }
  // At least one other driver call must be in the transcript, otherwise the check that successful
  // calls show no status would prove nothing.
  EXPECT_GT(driverLines, 1u);
  // The exact list also shows that the failed call was not repeated for this screen.
  EXPECT_EQ(withStatus, (std::vector<std::string>{"driver HalvoSetBeep screen 0 -> 8195"}));
}

// With this rig there is nothing to warn about, so the error stream stays empty as well; warnings
// would still be printed there.
TEST_F(TouchrigCommandTest, QuietPrintsNothing) {
  const std::string file = WriteRig(kOneScreen);
  ASSERT_EQ(Run({"pelmar", file, "--quiet"}), TouchrigCommand::kRan);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str(), "");
}

// In debug mode the main dialog waits for a click that this rig's user never gives.
TEST_F(TouchrigCommandTest, AProgramThatWaitsForeverIsReportedAsStalled) {
  const std::string file = WriteRig(kOneScreen);
  ASSERT_EQ(Run({"pelmar", file, "--args", "DEBUG", "--result", ResultPath()}),
            TouchrigCommand::kRan)
      << err_.str();
  const nlohmann::json result = Result();
  // The key is present with a null value, so a program that never ended cannot be mistaken for one
  // that ended with 0. The command itself still returns kRan, because reporting a stall is a
  // result.
  EXPECT_TRUE(result["exit_code"].is_null());
  ASSERT_TRUE(result.contains("stalled"));
  EXPECT_FALSE(result["stalled"].get<std::string>().empty());
  EXPECT_NE(out_.str().find("stalled: "), std::string::npos) << out_.str();
}

// The folder in this path does not exist, and opening a file for writing does not create folders.
// The program has run by then, but without its result the command counts as failed.
TEST_F(TouchrigCommandTest, AResultThatCannotBeWrittenFailsTheCommand) {
  const std::string file = WriteRig(kOneScreen);
  const std::string unwritable = (folder_.path() / "no-such-folder" / "r.json").string();
  EXPECT_EQ(Run({"pelmar", file, "--quiet", "--result", unwritable}), TouchrigCommand::kFailed);
  EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
}

// The shipped file, a screen whose size the driver does not report (as every 19" screen) and one
// it does, on a primary with a display to its left: at every logon the first screen keeps the
// offsets it started with, the second gets the file's, aligned; nothing moves after the first.
TEST_F(TouchrigCommandTest, LogonAfterLogonTheSiteSettles) {
  std::ifstream shipped(SUITE_PACKAGE_CONFIG, std::ios::binary);
  // The empty braces are the end iterator, so this reads the whole file. Binary mode keeps its
  // line ends as they are shipped.
  const std::string config(std::istreambuf_iterator<char>(shipped), {});
  // In these nested braces a list of pairs that start with a string becomes an object, and other
  // lists become arrays. So a rect of four numbers is an array, and a size answer of nullptr is
  // JSON null, a screen that does not answer.
  nlohmann::json rig = {
      {"displays",
       {{{"device", "\\\\.\\DISPLAY1"},
         {"rect", {0, 0, 1024, 768}},
         {"flags", 1},
         {"mode", {1024, 768}}},
        {{"device", "\\\\.\\DISPLAY2"}, {"rect", {-1024, 0, 0, 768}}, {"mode", {1024, 768}}}}},
      {"driver",
       {{"screens",
         {{{"diagnostics", 1},
           {"size_answer", nullptr},
           {"mounted_on", 0},
           {"calibration", {{"OffsetX", 64}, {"OffsetY", 56}}}},
          {{"diagnostics", 1},
           {"size_answer", {48, 36}},
           {"mounted_on", 0},
           {"calibration", {{"OffsetX", 5}, {"OffsetY", 6}}}}}}}},
      {"files", {{"C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT", config}}}};
  const std::string file = WriteRig(rig.dump());
  // Each pass starts again from the same rig file. The three logons of the last pass happen inside
  // one Run, not across passes.
  for (int logons : {1, 2, 3}) {
    SCOPED_TRACE(logons);
    ASSERT_EQ(Run({"pelmar", file, "--logons", std::to_string(logons), "--result", ResultPath()}),
              TouchrigCommand::kRan);
    const nlohmann::json result = Result();
    EXPECT_EQ(result["logons"], logons);
    EXPECT_EQ(result["screens"][0]["calibration"]["OffsetX"], 64);
    EXPECT_EQ(result["screens"][0]["calibration"]["OffsetY"], 56);
    EXPECT_EQ(result["screens"][0]["offsets_kept"], nlohmann::json({"OffsetX", "OffsetY"}));
    // 0x40 from the file, and half the desktop's width to its left: 0.5 * 65535.
    EXPECT_EQ(result["screens"][1]["calibration"]["OffsetX"], 64 + 32767);
    // This screen started at 6, so 56 comes from the file. The displays stand side by side with
    // the same top and height, so nothing is added vertically. Horizontally the primary starts
    // 1024 into a desktop 2048 wide, and 32767.5 loses its fraction.
    EXPECT_EQ(result["screens"][1]["calibration"]["OffsetY"], 56);
    EXPECT_FALSE(result["screens"][1].contains("offsets_kept"));
    // The first load moved screen 1's offsets and its boundary; the later ones move nothing.
    EXPECT_EQ(result["last_logon_changes"].empty(), logons > 1);
    // The expected text for a last logon without changes. A single logon always changes something
    // here, so the comparison below must be false for 1 and true for 2 and 3.
    const std::string settled =
        "touchrig: logon " + std::to_string(logons) + " changed nothing: the site has settled\n";
    EXPECT_EQ(err_.str() == settled, logons > 1) << err_.str();
    const std::string kept =
        "screen 0 keeps the driver's OffsetX and OffsetY: the configuration file does not give "
        "them";
    // Counts how often the notice occurs, going on one character after each hit until npos ends
    // the loop. Three logons must give three notices, so a later load may not fall silent just
    // because nothing moved.
    size_t told = 0;
    for (size_t at = out_.str().find(kept); at != std::string::npos;
         at = out_.str().find(kept, at + 1)) {
      ++told;
    }
    EXPECT_EQ(told, static_cast<size_t>(logons)) << "once per screen and load";
    EXPECT_EQ(out_.str().find("screen 1 keeps"), std::string::npos);
  }
}

// The user goes on down the rig's list: its one touch is the first logon's, so the second logon
// finds nobody touching and leaves the screen to the primary, and the third changes nothing more.
TEST_F(TouchrigCommandTest, LogonsTellWhatTheLastLoadStillChanged) {
  // No files are given, so no configuration supplies offsets and the screen keeps both of its own.
  // The single touch puts the screen on the second display at the first logon.
  const std::string file = WriteRig(R"({
    "displays": [
      { "device": "\\\\.\\DISPLAY1", "rect": [0, 0, 1024, 768], "flags": 1, "mode": [1024, 768] },
      { "device": "\\\\.\\DISPLAY2", "rect": [1024, 0, 2048, 768], "mode": [1024, 768] }
    ],
    "driver": { "screens": [ { "diagnostics": 1, "size_answer": [48, 36], "mounted_on": 1,
                               "boundary": { "MaxX": 1023, "MaxY": 767, "Mode": 2 } } ] },
    "user": [ { "on": "prompt", "display": 1, "touch": "mounted" } ]
  })");
  ASSERT_EQ(Run({"pelmar", file, "--logons", "2", "--result", ResultPath(), "--quiet"}),
            TouchrigCommand::kRan);
  // 1026 and 2 differ by 1024, the left edge of the second display: the boundary moves back to the
  // primary once nobody touches. A search is used rather than equality, because other fields may
  // have changed too.
  EXPECT_NE(err_.str().find("touchrig: logon 2 changed screen 0 boundary.MinX 1026 -> 2\n"),
            std::string::npos)
      << err_.str();
  const nlohmann::json changes = Result()["last_logon_changes"];
  const nlohmann::json minX = {
      {"screen", 0}, {"field", "boundary.MinX"}, {"old", 1026}, {"new", 2}};
  EXPECT_NE(std::find(changes.begin(), changes.end(), minX), changes.end()) << changes.dump();
  EXPECT_EQ(Result()["screens"][0]["offsets_kept"], nlohmann::json({"OffsetX", "OffsetY"}));

  // Starts again from the rig and replaces the earlier result file. The second logon changes the
  // boundary here as well, but the error text must hold the line for the third alone, so the
  // comparison is with the last logon's predecessor and not with the start.
  ASSERT_EQ(Run({"pelmar", file, "--logons", "3", "--result", ResultPath(), "--quiet"}),
            TouchrigCommand::kRan);
  EXPECT_EQ(err_.str(), "touchrig: logon 3 changed nothing: the site has settled\n");
  EXPECT_TRUE(Result()["last_logon_changes"].empty());
}

// Without --logons the result has neither key, as before.
TEST_F(TouchrigCommandTest, OneRunWithoutLogonsWritesNoLogonKeys) {
  ASSERT_EQ(Run({"pelmar", WriteRig(kOneScreen), "--result", ResultPath(), "--quiet"}),
            TouchrigCommand::kRan);
  EXPECT_FALSE(Result().contains("logons"));
  EXPECT_FALSE(Result().contains("last_logon_changes"));
  EXPECT_EQ(err_.str(), "");
}

// Uses no fixture, as the rig is an existing file whose path the build supplies and no result is
// written.
TEST(TouchrigDemoRig, RunsToItsEnd) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(TouchrigCommand::Run({"pelmar", SUITE_DEMO_RIG}, out, err), TouchrigCommand::kRan)
      << err.str();
  // The return value is not enough, because a stalled program gives kRan too. This line in the
  // transcript shows that the program really ended.
  EXPECT_NE(out.str().find("ended with exit code 0"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace touchrig
