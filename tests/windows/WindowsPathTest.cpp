/*
 * Checks the text rules for Windows paths in two layers. The parameterized cases turn a path and a
 * current directory into a full path, or into none where the path cannot be resolved. The plain
 * tests below them cover the smaller rules: drive prefixes, characters refused in a name, and the
 * form in which a name is stored. The current directory is an argument, so a case can put it on
 * any drive without changing the process's own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/windows/WindowsPath.h"

namespace platform {
namespace {

struct PathCase {
  const char* name;
  const char* path;
  // Matters only for a path that is not full by itself, and is normalized too: C:\w\\x\.. counts
  // as C:\w. One that is not full, such as w, leaves a relative path without a result.
  const char* current;
  std::optional<std::string> full;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class WindowsPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(WindowsPathTest, ReadsAPathAsGetFullPathNameDoes) {
  EXPECT_EQ(WindowsPath::Full(GetParam().path, GetParam().current), GetParam().full);
}

// A drive-relative path uses the current directory only if the drive letters match, whatever their
// case, and keeps its own letter: c:rel.txt in C:\w gives c:\w\rel.txt, but D:rel.txt gives
// D:\rel.txt.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsPathTest,
    ::testing::Values(
        PathCase{"Full", "C:\\a\\b.txt", "D:\\x", "C:\\a\\b.txt"},
        PathCase{"Root", "C:\\", "D:\\x", "C:\\"},
        PathCase{"RepeatedSeparatorsAreOne", "C:\\\\a\\\\\\b.txt", "C:\\", "C:\\a\\b.txt"},
        PathCase{"TrailingSeparatorDropped", "C:\\a\\", "C:\\", "C:\\a"},
        PathCase{"ForwardSlashes", "C:/a//b.txt", "C:\\", "C:\\a\\b.txt"},
        PathCase{"DotsResolved", "C:\\a\\.\\b\\..\\c.txt", "C:\\", "C:\\a\\c.txt"},
        PathCase{"DotDotStopsAtTheRoot", "C:\\..\\..\\a.txt", "C:\\", "C:\\a.txt"},
        PathCase{"DotDotFromTheRootOfARelativePath", "..\\..\\..\\a.txt", "C:\\w", "C:\\a.txt"},
        PathCase{"Relative", "b\\c.txt", "C:\\w", "C:\\w\\b\\c.txt"},
        PathCase{"RelativeToARoot", "c.txt", "C:\\", "C:\\c.txt"},
        PathCase{"RelativeUp", "..\\v\\c.txt", "C:\\w", "C:\\v\\c.txt"},
        PathCase{"OnTheCurrentDrive", "\\a.txt", "D:\\w\\x", "D:\\a.txt"},
        PathCase{"DriveRelativeOnTheCurrentDrive", "C:rel.txt", "C:\\w", "C:\\w\\rel.txt"},
        PathCase{"DriveRelativeCaseOfTheLetter", "c:rel.txt", "C:\\w", "c:\\w\\rel.txt"},
        PathCase{"DriveRelativeUp", "C:..\\rel.txt", "C:\\w\\x", "C:\\w\\rel.txt"},
        PathCase{"BareDriveIsTheCurrentDirectory", "C:", "C:\\w", "C:\\w"},
        // One current directory, not one per drive: another drive starts at its root.
        PathCase{"DriveRelativeOnAnotherDrive", "D:rel.txt", "C:\\w", "D:\\rel.txt"},
        PathCase{"CurrentDirectoryReadTheSameWay", "a.txt", "C:\\w\\\\x\\..", "C:\\w\\a.txt"},
        PathCase{"Empty", "", "C:\\", std::nullopt},
        PathCase{"Share", "\\\\server\\share\\a.txt", "C:\\", std::nullopt},
        PathCase{"Device", "\\\\.\\PhysicalDrive0", "C:\\", std::nullopt},
        PathCase{"ShareBySlashes", "//server/share/a.txt", "C:\\", std::nullopt},
        PathCase{"RelativeWithoutAFullCurrentDirectory", "a.txt", "w", std::nullopt},
        PathCase{"DriveRelativeWithoutAFullCurrentDirectory", "C:a.txt", "", std::nullopt}),
    [](const ::testing::TestParamInfo<PathCase>& param_info) { return param_info.param.name; });

// The refused @, [, ` and { are the ASCII neighbours of A to Z and a to z, and \xC1 is A with its
// top bit set. C:/a has a drive but is not rooted, so the rule expects separators already turned
// into backslashes.
TEST(WindowsPathRuleTest, ADriveRootIsALetterAColonAndABackslash) {
  const struct {
    const char* path;
    bool drive;
    bool rooted;
  } cases[] = {{"C:\\", true, true},    {"c:\\a", true, true},  {"Z:\\", true, true},
               {"C:", true, false},     {"C:a", true, false},   {"C:/a", true, false},
               {"C", false, false},     {"", false, false},     {"\\\\s\\a", false, false},
               {"1:\\", false, false},  {"@:\\", false, false}, {"[:\\", false, false},
               {"`:\\", false, false},  {"{:\\", false, false}, {"\xC1:\\", false, false},
               {"CC:\\", false, false}, {":\\", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsPath::StartsWithDrive(c.path), c.drive) << c.path;
    EXPECT_EQ(WindowsPath::IsDriveRooted(c.path), c.rooted) << c.path;
  }
}

TEST(WindowsPathRuleTest, NamesRefuseControlCharactersAndSevenOthers) {
  std::string refused;
  // Counted in an int because a char cannot reach 256 and the loop would not end; the cast then
  // covers every byte value, zero included.
  for (int c = 0; c < 256; ++c) {
    if (WindowsPath::IsRefusedInName(static_cast<char>(c))) refused += static_cast<char>(c);
  }
  std::string expected;
  for (char c = 0; c < 0x20; ++c) expected += c;
  // Must stay in ascending byte order, since refused is collected that way. Slash and backslash
  // are not among them, so this check alone does not keep separators out of a name.
  expected += "\"*:<>?|";
  EXPECT_EQ(refused, expected);
}

// Trailing dots and blanks go and leading blanks stay, so "a. . " becomes "a", and a name with
// nothing left has no stored form. A device is recognized by the part before the first dot: "Nul
// .tar.gz" is refused as NUL, while COM10 passes because just one digit from 1 to 9 may follow
// COM.
TEST(WindowsPathRuleTest, AComponentIsStoredAsWindowsStoresItsName) {
  const struct {
    // A std::string rather than a char pointer, so that the case with a zero byte inside keeps all
    // three bytes; cut at the zero it would be a plain "a" and be accepted.
    std::string component;
    std::optional<std::string> stored;
  } cases[] = {
      {"a.txt", "a.txt"},
      {"a b", "a b"},
      {" a", " a"},
      {"a.", "a"},
      {"a. . ", "a"},
      {"...", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"a<b", std::nullopt},
      {"a:b", std::nullopt},
      {std::string("a\x1F"), std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
      {"\x7F\xE9", "\x7F\xE9"},
      // Devices, whatever the case, extension or blanks before it.
      {"CON", std::nullopt},
      {"con.txt", std::nullopt},
      {"Nul .tar.gz", std::nullopt},
      {"CONIN$", std::nullopt},
      {"AUX.", std::nullopt},
      {"CONX", "CONX"},
      {"CO", "CO"},
      {"XCON", "XCON"},
      {"COM1", std::nullopt},
      {"lpt9.log", std::nullopt},
      {"COM0", "COM0"},
      {"COM10", "COM10"},
      {"LPT", "LPT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsPath::StoredName(c.component), c.stored) << c.component;
    // A stored name is stored as it is.
    if (c.stored) {
      EXPECT_EQ(WindowsPath::StoredName(*c.stored), c.stored) << c.component;
    }
  }
}

}  // namespace
}  // namespace platform
