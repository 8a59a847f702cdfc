/*
 * Pins down what lint says about a touch settings file: the line and words of its warnings, its
 * silence on files that read as they look, and the exit status of the command. The lint cases
 * write their text to a simulated disk of their own, lint it by path and look through the
 * warnings. Lint is also held against ConfigFileReader key by key, so a change to how either one
 * picks a line or cuts out a value has to be matched in the other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "loader/touch/ConfigFileReader.h"
#include "loader/touch/ConfigKeys.h"
#include "sim/SimFiles.h"
#include "tools/touchrig/ConfigLint.h"
#include "tools/touchrig/TemporaryFolder.h"
#include "tools/touchrig/TouchrigCommand.h"

namespace {

using loader::ConfigFileReader;
using touchrig::ConfigLint;

constexpr char kPath[] = "C:\\TOUCHCFG.TXT";

// Keep folder_ above files_: files_ is built from its path, and since members are destroyed in
// reverse order the folder outlives it. The file has one fixed path, so each case takes a Disk of
// its own.
class Disk {
 public:
  Disk() : files_(folder_.path()) {}
  sim::SimFiles& Write(const std::string& content) {
    // EXPECT rather than ASSERT, because ASSERT does not compile in a function that returns a
    // value. The reference handed back is good only while this Disk lives.
    EXPECT_TRUE(files_.WriteFile(kPath, content));
    return files_;
  }
  std::string HostPath() const { return files_.HostPath(kPath)->string(); }

 private:
  touchrig::TemporaryFolder folder_;
  sim::SimFiles files_;
};

// Empty exactly when there are no warnings, which the quiet tests rely on.
std::string Listed(const ConfigLint& lint) {
  std::string text;
  for (const ConfigLint::Warning& w : lint.Warnings()) {
    text += std::to_string(w.line) + ": " + w.text + "\n";
  }
  return text;
}

// `text` (ASCII) as UTF-16 little-endian after `mark`.
std::string Utf16(const std::string& mark, const std::string& text) {
  std::string wide = mark;
  // Each character becomes its own byte and a zero high byte, so F is written as 46 00. An empty
  // mark makes a file without a byte order mark.
  for (char c : text) wide += std::string{c, '\0'};
  return wide;
}

struct LintCase {
  std::string name;
  std::string content;
  size_t line;       // the line the warning must name
  std::string says;  // a piece of its text
};

// GoogleTest finds this by the argument's type and prints the name with a failing case; the test
// itself is known only by its index, as no name generator is given.
void PrintTo(const LintCase& c, std::ostream* os) { *os << c.name; }

class LintCheckTest : public testing::TestWithParam<LintCase> {};

TEST_P(LintCheckTest, ReportsTheLineItMustReport) {
  const LintCase& c = GetParam();
  Disk disk;
  const ConfigLint lint(disk.Write(c.content), kPath);
  ASSERT_TRUE(lint.Opened());
  bool reported = false;
  for (const ConfigLint::Warning& w : lint.Warnings()) {
    // Line and words must match in the same warning. Further warnings are allowed, since one text
    // can deserve several.
    reported = reported || (w.line == c.line && w.text.find(c.says) != std::string::npos);
  }
  EXPECT_TRUE(reported) << "line " << c.line << " should say \"" << c.says << "\"; got\n"
                        << Listed(lint);
}

// These contents also feed FindsPerKeyWhatTheLoadFinds, so a new row must read alike in lint and
// in the loader.
std::vector<LintCase> LintCases() {
  // Decimals too large for a signed setting wrap: 3000000000 - 4294967296 = -1294967296. Beyond 32
  // bits the value stops at 4294967295, which is -1 when signed. Touch Mode keeps the low 16 bits,
  // so 65537 gives 1 and -1 gives 65535. A carriage return before the line feed counts towards the
  // length: 245 + 10 characters make 255, and so do 244 + 10 and the return, one past the limit of
  // 254. NulByte passes its length, 24, because the text would otherwise end at the NUL.
  return {
      LintCase{"UnknownKey", "Frequency=1\n15USB_HALVDX=10\n", 2, "did you mean 15USB_HALVODX?"},
      LintCase{"ReadForAnotherKey", "Beeper Frequency=5\nFrequency=100\n", 1,
               "read for key 'Frequency'"},
      LintCase{"LaterLineNeverRead", "Beeper Frequency=5\nFrequency=100\n", 2,
               "set on line 1, which wins"},
      LintCase{"SecondSettingNeverRead", "Duration=1\r\nDuration=2\r\n", 2,
               "set on line 1, which wins"},
      LintCase{"SemicolonAfterBlanks", "Frequency=1\n  ;Duration=3\n", 2, "no comment"},
      LintCase{"WrongCase", "frequency=5\n", 1, "wrong case"},
      LintCase{"HexadecimalPrefixInDecimalKey", "Double Click Speed=0x10\n", 1,
               "hexadecimal prefix"},
      LintCase{"LettersInDecimalKey", "Duration=1A\n", 1, "letters in a decimal key"},
      LintCase{"NoDigits", "Frequency=high\n", 1, "no digits"},
      LintCase{"MinusInUnsignedKey", "Double Click Speed=-5\n", 1,
               "is unsigned: Double Click Speed reads as 4294967291"},
      LintCase{"MinusBeyondSigned", "Frequency=-2147483649\n", 1,
               "does not fit a signed 32-bit setting: Frequency reads as 2147483647"},
      LintCase{"DecimalAt2To31", "Frequency=2147483648\n", 1,
               "does not fit a signed 32-bit setting: Frequency reads as -2147483648"},
      LintCase{"DecimalThreeBillion", "Frequency=3000000000\n", 1,
               "Frequency reads as -1294967296"},
      LintCase{"DoubleClickAreaAllOnes", "Double Click Area=4294967295\n", 1,
               "Double Click Area reads as -1"},
      LintCase{"JustTooLarge", "Duration=4294967296\n", 1,
               "too large for 32 bits: it reads as 4294967295, so Duration is set to -1"},
      LintCase{"TouchModeAt65536", "Touch Mode=65536\n", 1, "Touch Mode takes only 0"},
      LintCase{"TouchModeMinus", "Touch Mode=-1\n", 1, "Touch Mode takes only 65535"},
      LintCase{"TextAfterSecondEquals", "Duration=250=300\r\n", 1,
               "'=300' is not read: Duration reads as 250"},
      LintCase{"NameHoldingKeyIsReadForIt", "Frequency (Hz)=1000\n", 1,
               "Pelmar takes it as Frequency=1000"},
      LintCase{"DigitsAfterABlankAreNoLetters", "Duration=1 000\n", 1,
               "trailing text '000' is ignored: Duration reads as 1"},
      LintCase{"NineteenInchKeysNeverRead",
               "19USB_HALVODX=FA0\n19USB_HALVODY=FA0\n19USB_OFFSETX=0\n19USB_OFFSETY=0\n"
               "19USB_XYSWAP=0\n",
               5, "19USB_XYSWAP is never read"},
      LintCase{"NineteenInchSerialNeverRead", "Frequency=1\n19SERIAL_HALVODX=FA0\n", 2,
               "19SERIAL_HALVODX is never read"},
      LintCase{"Utf16WithMark", Utf16("\xFF\xFE", "Frequency=5\r\nDuration=1\r\n"), 1,
               "UTF-16 (little-endian): Pelmar reads it as 8-bit text and finds none"},
      LintCase{"Utf16WithoutMark", Utf16("", "Frequency=5\r\n"), 1, "UTF-16 (little-endian)"},
      LintCase{"LongLineJustOver", std::string(245, 'n') + "Duration=5\n", 1,
               "line of 255 characters is longer than 254"},
      LintCase{"LongLineCountsTheReturnOfCrlf", std::string(244, 'n') + "Duration=5\r\n", 1,
               "line of 254 characters and its carriage return is longer than 254"},
      LintCase{"LongLineNamesTheKeyItHides", std::string(245, 'n') + "Duration=5\n", 1,
               "so it sets nothing for Duration"},
      LintCase{"KeyJustWithinSuggestionDistance", "Frequency=1\n15USB_HALVZZZ=1\n", 2,
               "did you mean 15USB_HALVODX?"},
      LintCase{"ShortKeyJustWithinSuggestionDistance", "Durxxion=1\n", 1, "did you mean Duration?"},
      LintCase{"PlainTextWithoutEquals", "Frequency=1\nsee the manual\n", 2, "sets nothing"},
      LintCase{"Overflow", "Frequency=99999999999\n", 1, "reads as 4294967295"},
      LintCase{"TrailingText", "15USB_XYSWAP=1 yes\n", 1, "trailing text 'yes'"},
      LintCase{"TouchModeAbove16Bits", "Touch Mode=65537\n", 1, "takes only 1"},
      LintCase{"TouchModeAt16BitsIsFineButNext", "Touch Mode=65535\nDuration=1\nDuration=2\n", 3,
               "which wins"},
      LintCase{"IncompleteCalibration", "Frequency=1\n17SERIAL_HALVODX=FA0\n", 2,
               "17SERIAL_HALVODY"},
      LintCase{"LongLine", "Frequency=1\n" + std::string(250, 'n') + "Duration=12345\n", 2,
               "longer than 254"},
      LintCase{"LineNumbersAfterLongLine", std::string(300, 'n') + "\nFrequency=1\nFrequency=2\n",
               3, "on line 2"},
      LintCase{"NulByte", std::string("Frequency=1\nDura\0tion=5\n", 24), 2, "NUL byte"},
      LintCase{"KeyWithoutValue", "Frequency\nFrequency=5\n", 1, "no value"},
      LintCase{"NoEquals", "Frequency=1\nhello\n", 2, "sets nothing"},
      LintCase{"LoneReturnsCountLines", "Frequency=1\rFrequency=2\r", 2, "on line 1"},
      LintCase{"ByteOrderMarkIsNoLine", "\xEF\xBB\xBF;x\nDuration=1\nDuration=2\n", 3,
               "on line 2"}};
}

INSTANTIATE_TEST_SUITE_P(Checks, LintCheckTest, testing::ValuesIn(LintCases()));

// Files that read exactly as they look: no warning, or none that says `never`.
struct QuietCase {
  std::string name;
  std::string content;
  std::string never;  // "" for no warning at all
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class LintQuietTest : public testing::TestWithParam<QuietCase> {};

TEST_P(LintQuietTest, SaysNothingWrong) {
  const QuietCase& c = GetParam();
  Disk disk;
  const ConfigLint lint(disk.Write(c.content), kPath);
  ASSERT_TRUE(lint.Opened());
  const std::string listed = Listed(lint);
  // A row with a phrase in never may still be warned about for another reason: Frequency (Hz)=1000
  // gets its warning in LintCases, but must not be called an unknown key.
  if (c.never.empty()) {
    EXPECT_EQ(listed, "");
  } else {
    EXPECT_EQ(listed.find(c.never), std::string::npos) << listed;
  }
}

// A full 15USB set with `offsetX` for its X offset.
std::string FullSet(const std::string& offsetX) {
  // All five keys are present because an incomplete calibration set draws a warning of its own,
  // which would hide whether the offset was accepted. The values are hexadecimal.
  return "15USB_HALVODX=FA0\n15USB_HALVODY=FA0\n15USB_OFFSETX=" + offsetX +
         "\n15USB_OFFSETY=0\n15USB_XYSWAP=0\n";
}

// Many rows sit just on the quiet side of a limit in LintCases. 10 + 244 characters make 254, and
// so do 10 + 243 and the carriage return. Three replaced letters in 15USB_HALVODX still bring a
// suggestion and four do not; for the shorter Duration it is two and three. FFFFFFF6 is accepted
// as -10, although a decimal with the top bit set is warned about.
INSTANTIATE_TEST_SUITE_P(
    Files, LintQuietTest,
    testing::Values(
        QuietCase{"MinusInSignedKey", "Frequency=-5\n", ""},
        QuietCase{"PlusInSignedKey", "Frequency=+5\n", ""},
        QuietCase{"LargestSignedDecimal", "Frequency=2147483647\r\n", ""},
        QuietCase{"SmallestSignedDecimal", "Frequency=-2147483648\r\n", ""},
        QuietCase{"LargestUnsigned", "Double Click Speed=4294967295\n", ""},
        QuietCase{"TouchModeAt16Bits", "Touch Mode=65535\n", ""},
        QuietCase{"HexadecimalTopBitIsNegative", FullSet("FFFFFFF6"), ""},
        QuietCase{"HexadecimalMinus", FullSet("-10"), ""},
        QuietCase{"LongComment", ";" + std::string(300, 'c') + "\r\nFrequency=1\r\n", ""},
        QuietCase{"LongSeparator", std::string(300, '=') + "\nFrequency=1\n", ""},
        QuietCase{"Separators", "==========\r\n----------\r\nFrequency=1\r\n", ""},
        QuietCase{"SectionHeadings", "[Common]\r\nFrequency=1\r\n[15USB]\r\n" + FullSet("40"), ""},
        QuietCase{"HeadingNamingAKey", "[Double Click Speed]\nDouble Click Speed=400\n", ""},
        QuietCase{"DosEndOfFileByte", "Frequency=1\r\n\x1A", ""},
        QuietCase{"DosEndOfFileByteAfterValue", "Frequency=1\x1A", ""},
        QuietCase{"LineOf254", "Duration=5" + std::string(244, ' ') + "\n", ""},
        QuietCase{"CrlfLineOf253", "Duration=5" + std::string(243, ' ') + "\r\n", ""},
        QuietCase{"NameHoldingKeyIsNoUnknownKey", "Frequency (Hz)=1000\n", "unknown key"},
        QuietCase{"KeyJustBeyondSuggestionDistance", "Frequency=1\n15USB_HALZZZZ=1\n",
                  "did you mean"},
        QuietCase{"ShortKeyJustBeyondSuggestionDistance", "Durxxxon=1\n", "did you mean"},
        QuietCase{"DigitsAreNoLetters", "Duration=1 000\n", "letters"},
        QuietCase{"Utf16IsOneWarning", Utf16("\xFF\xFE", "Frequency=5\r\nDuration=1\r\n"), "NUL"}));

// What the suite ships and the rigs carry reads as it looks.
std::vector<std::string> ShippedFiles() {
  std::vector<std::string> contents;
  std::ifstream package(SUITE_PACKAGE_CONFIG, std::ios::binary);
  contents.push_back(std::string(std::istreambuf_iterator<char>(package), {}));
  for (const auto& entry : std::filesystem::directory_iterator(SUITE_RIGS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream rig(entry.path());
    const nlohmann::json json = nlohmann::json::parse(rig);
    if (!json.contains("files")) continue;
    for (const auto& [path, content] : json["files"].items()) {
      // Matches by the end of the path, so the file counts in whatever folder a rig keeps it.
      // Entries whose content is not a string are passed over.
      if (path.ends_with("TOUCHCFG.TXT") && content.is_string()) contents.push_back(content);
    }
  }
  return contents;
}

TEST(ConfigLintTest, ShippedFilesAreClean) {
  const std::vector<std::string> contents = ShippedFiles();
  // The package's file is always in the list, so asking for two makes sure that at least one came
  // from a rig.
  ASSERT_GE(contents.size(), 2u);
  for (const std::string& content : contents) {
    Disk disk;
    const ConfigLint lint(disk.Write(content), kPath);
    EXPECT_EQ(Listed(lint), "") << content;
  }
}

// Lint and the load find, for every key, the same line and the same value text.
TEST(ConfigLintTest, FindsPerKeyWhatTheLoadFinds) {
  std::vector<std::string> contents = ShippedFiles();
  for (const LintCase& c : LintCases()) contents.push_back(c.content);
  // The byte order mark is a literal of its own because the F of Frequency would otherwise be
  // taken as another hexadecimal digit of \xBF. The text mixes a lone return, CRLF and LF, and
  // ends without a line end.
  contents.push_back(
      "\xEF\xBB\xBF"
      "Frequency=7\r15USB_HALVODX=0x1A\r\n;Duration=1\nDuration= 9");
  for (const std::string& content : contents) {
    Disk disk;
    sim::SimFiles& files = disk.Write(content);
    const ConfigLint lint(files, kPath);
    ConfigFileReader reader(files, kPath);
    size_t found = 0;
    for (const std::string& key : loader::ConfigKeys::All()) {
      const bool read = reader.FindKey(key) == ConfigFileReader::kFound;
      const auto setting = lint.Settings().find(key);
      // Fails when either side alone finds the key. It has to be an ASSERT: going on with a key
      // that only the reader found would dereference end() below.
      ASSERT_EQ(setting != lint.Settings().end(), read) << key << " in\n" << content;
      if (!read) continue;
      ++found;
      EXPECT_EQ(setting->second.valueText, reader.ValueText) << key << " in\n" << content;
    }
    // The loop asks only for known keys, so the count catches a setting that lint lists under any
    // other name.
    EXPECT_EQ(lint.Settings().size(), found);
  }
}

struct CommandCase {
  std::vector<std::string> contents;  // one file each; none: a missing file
  int exit;
  std::string says;
};

class LintCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(LintCommandTest, ExitsAsTheFilesRead) {
  touchrig::TemporaryFolder folder;
  std::vector<std::string> args = {"lint"};
  for (size_t i = 0; i < GetParam().contents.size(); ++i) {
    args.push_back((folder.path() / ("f" + std::to_string(i) + ".txt")).string());
    // Binary mode keeps the line ends as given. The stream is a temporary, closed at the end of
    // this statement, so the file is complete before the command reads it.
    std::ofstream(args.back(), std::ios::binary) << GetParam().contents[i];
  }
  if (GetParam().contents.empty()) args.push_back((folder.path() / "missing.txt").string());
  std::ostringstream out, err;
  EXPECT_EQ(touchrig::TouchrigCommand::Run(args, out, err), GetParam().exit) << out.str();
  EXPECT_NE((out.str() + err.str()).find(GetParam().says), std::string::npos)
      << out.str() << err.str();
}

INSTANTIATE_TEST_SUITE_P(Files, LintCommandTest,
                         testing::Values(CommandCase{{"Frequency=1\r\n"}, 0, "1 file, 0 warnings"},
                                         CommandCase{
                                             {"Frequency=1\r\n", "Frequency=1\nFrequency=2\n"},
                                             1,
                                             "f1.txt:2: warning: 'Frequency' is set on line 1"},
                                         CommandCase{{}, 2, "missing.txt: error: cannot read"}));

TEST(LintCommandTest, AnUnknownOptionIsNoFile) {
  std::ostringstream out, err;
  // A readable file follows the option, so the empty output checked below shows that the command
  // stopped at the option and did not lint the file.
  EXPECT_EQ(touchrig::TouchrigCommand::Run({"lint", "--strict", SUITE_PACKAGE_CONFIG}, out, err),
            ConfigLint::kUnreadable);
  EXPECT_NE(err.str().find("unknown option --strict"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

TEST(LintCommandTest, AFolderIsAnError) {
  touchrig::TemporaryFolder folder;
  std::ostringstream out, err;
  // Unlike the missing file above, this path exists, and the message has to tell the two apart.
  EXPECT_EQ(touchrig::TouchrigCommand::Run({"lint", folder.path().string()}, out, err),
            ConfigLint::kUnreadable);
  EXPECT_NE(err.str().find(folder.path().string() + ": error: is a folder"), std::string::npos)
      << out.str() << err.str();
}

}  // namespace
