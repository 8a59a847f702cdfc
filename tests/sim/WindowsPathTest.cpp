/*
 * Checks how a path and a current directory combine into one full path, and which inputs give
 * none. The current directory is an argument, so the results do not depend on where the tests run.
 * Each row of the table runs through the single parameterised test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sim/WindowsPath.h"

namespace sim {
namespace {

struct PathCase {
  const char* name;
  const char* path;
  const char* current;
  // Holds std::nullopt where no full path may come out.
  std::optional<std::string> full;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class WindowsPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(WindowsPathTest, ReadsAPathAsGetFullPathNameDoes) {
  EXPECT_EQ(WindowsPath::Full(GetParam().path, GetParam().current), GetParam().full);
}

// In the row with three leading dot-dots from C:\w, the first removes w and the other two find
// only the root, leaving C:\a.txt. Drive letters match without regard to case, yet the result
// keeps the letter as the path wrote it, so c:rel.txt gives c:\w\rel.txt. Row names become test
// names, so they must be unique and hold only letters, digits and underscores.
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

}  // namespace
}  // namespace sim
