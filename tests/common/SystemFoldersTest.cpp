/*
 * Checks how the shell's Program Files answer becomes a base path, the driver's folder and files
 * in it, and when the result is nothing instead. Each test sets up a SimShell with a chosen
 * folder, builds SystemFolders on it and compares what comes back. Lengths are tested against the
 * default limit, where 259 characters still fit, and against limits the caller passes, such as 256
 * and 1024.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/SystemFolders.h"
#include "sim/SimShell.h"

namespace {

// An empty expectedPath marks a base that is refused. expectedMarker is separate because a base
// can be accepted while the longer marker path no longer fits.
struct FolderCase {
  std::string name;
  std::optional<std::string> programFiles;  // what the shell gives
  std::string expectedPath;
  std::optional<std::string> expectedMarker;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class SystemFoldersTest : public testing::TestWithParam<FolderCase> {};

// Without a usable Program Files folder nothing is built: no path may start with a backslash and
// so land on whatever drive is current.
TEST_P(SystemFoldersTest, ResolvesOnceAndBuildsNothingWithoutAUsableFolder) {
  const FolderCase& c = GetParam();
  sim::SimShell shell(c.programFiles, "C:\\Windows", "");
  const common::SystemFolders folders(shell);
  EXPECT_EQ(folders.ProgramFilesPath(), c.expectedPath);
  EXPECT_EQ(folders.DriverFolderFile("Pelmar.ran"), c.expectedMarker);
  if (c.expectedPath.empty()) {
    EXPECT_EQ(folders.DriverFolder(), std::nullopt);
    // The larger limit shows that the refusal comes from the base and not from a lack of room.
    EXPECT_EQ(folders.DriverFolderFile("TOUCHCFG.TXT", 1024), std::nullopt);
  }
}

// The drive prefix is three characters, so 3 + 256 = 259.
const std::string k259 = "C:\\" + std::string(256, 'p');
// 3 + 237 = 240. The driver's folder adds 16 characters with its separator, which still fits 259;
// the marker's name and separator add 11 more, which does not.
const std::string k240 = "C:\\" + std::string(237, 'q');

// The expected path keeps the base as the shell gave it, trailing separators included; they are
// reduced to one only when the driver's folder is appended. Names become part of the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, SystemFoldersTest,
    testing::Values(
        FolderCase{"Resolved", "C:\\Program Files", "C:\\Program Files",
                   "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran"},
        FolderCase{"Share", "\\\\server\\apps", "\\\\server\\apps",
                   "\\\\server\\apps\\HalvoTouchWorks\\Pelmar.ran"},
        // A folder at a drive's root or ending in separators gives one separator before the
        // driver's folder.
        FolderCase{"DriveRoot", "C:\\", "C:\\", "C:\\HalvoTouchWorks\\Pelmar.ran"},
        FolderCase{"TrailingSeparator", "C:\\Program Files\\", "C:\\Program Files\\",
                   "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran"},
        FolderCase{"TrailingSeparators", "D:\\Apps\\\\", "D:\\Apps\\\\",
                   "D:\\Apps\\HalvoTouchWorks\\Pelmar.ran"},
        FolderCase{"ShareWithTrailingSeparator", "\\\\server\\apps\\", "\\\\server\\apps\\",
                   "\\\\server\\apps\\HalvoTouchWorks\\Pelmar.ran"},
        FolderCase{"Unresolved", std::nullopt, "", std::nullopt},
        FolderCase{"Empty", "", "", std::nullopt},
        FolderCase{"Relative", "Program Files", "", std::nullopt},
        FolderCase{"OnTheCurrentDrive", "\\Program Files", "", std::nullopt},
        FolderCase{"InTheDrivesCurrentFolder", "C:Program Files", "", std::nullopt},
        // The longest folder a path buffer holds, but no room left for the marker's name.
        FolderCase{"FillsThePathBuffer", k259, k259, std::nullopt},
        FolderCase{"LongerThanAPathBuffer", "C:\\" + std::string(257, 'p'), "", std::nullopt},
        // 240 + 27 characters do not fit 259.
        FolderCase{"NoRoomForTheMarker", k240, k240, std::nullopt}),
    [](const testing::TestParamInfo<FolderCase>& param) { return param.param.name; });

// The member and the free function must agree for each base.
TEST(SystemFoldersTest, TheDriverFolderHasOneSeparatorWhateverTheBaseEndsIn) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\", "C:\\HalvoTouchWorks"},
      {"C:\\\\", "C:\\HalvoTouchWorks"},
      {"C:\\Program Files\\", "C:\\Program Files\\HalvoTouchWorks"},
      {"C:\\Program Files", "C:\\Program Files\\HalvoTouchWorks"},
  };
  for (const auto& [base, expected] : cases) {
    sim::SimShell shell(base, "C:\\Windows", "");
    const common::SystemFolders folders(shell);
    EXPECT_EQ(folders.DriverFolder(), expected) << base;
    EXPECT_EQ(common::DriverFolderIn(base), expected) << base;
    // The folder is passed with a separator already at its end, and the quoted result must still
    // have just one before the file name.
    EXPECT_EQ(common::QuotedPath(expected + "\\", "Quorix.exe"), "\"" + expected + "\\Quorix.exe\"")
        << base;
  }
}

// The path is 240 + 16 + 13 = 269 characters: too long for the default limit, well within 1024.
TEST(SystemFoldersTest, DerivedPathFitsALargerBuffer) {
  sim::SimShell shell(k240, "C:\\Windows", "");
  const common::SystemFolders folders(shell);
  EXPECT_EQ(folders.DriverFolderFile("TOUCHCFG.TXT", 1024),
            k240 + "\\HalvoTouchWorks\\TOUCHCFG.TXT");
}

// video's 256-byte buffer holds "<base>\HalvoTouchWorks" for a base of up to 239 characters.
TEST(SystemFoldersTest, TheDriverFolderMustFitTheCallersBuffer) {
  // 239 + 16 = 255 leaves one byte of the 256 for the terminating null; 240 + 16 = 256 leaves
  // none.
  for (size_t length : {239u, 240u}) {
    const std::string base = "C:\\" + std::string(length - 3, 'p');
    sim::SimShell shell(base, "C:\\Windows", "");
    const common::SystemFolders folders(shell);
    EXPECT_EQ(folders.DriverFolder(256),
              length == 239 ? std::optional(base + "\\HalvoTouchWorks") : std::nullopt)
        << length;
    // Under the default limit both lengths fit, so the refusal above comes from the caller's limit
    // alone.
    EXPECT_EQ(folders.DriverFolder(), base + "\\HalvoTouchWorks") << length;
  }
}

}  // namespace
