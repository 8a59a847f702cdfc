#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/SystemFolders.h"
#include "sim/SimShell.h"

namespace {

struct FolderCase {
  std::optional<std::string> programFiles;
  std::string expectedPath;
  std::optional<std::string> expectedMarker;
};

class SystemFoldersTest : public testing::TestWithParam<FolderCase> {};

TEST_P(SystemFoldersTest, ResolvesOnceAndRefusesPathsThatDoNotFit) {
  const FolderCase& c = GetParam();
  sim::SimShell shell(c.programFiles, "C:\\Windows", "");
  const common::SystemFolders folders(shell);
  EXPECT_EQ(folders.ProgramFilesPath(), c.expectedPath);
  EXPECT_EQ(folders.DriverFolderFile("Pelmar.ran"), c.expectedMarker);
}

const std::string k259(259, 'p');
const std::string k240 = "C:\\" + std::string(237, 'q');

INSTANTIATE_TEST_SUITE_P(
    Folders, SystemFoldersTest,
    testing::Values(
        FolderCase{"C:\\Program Files", "C:\\Program Files",
                   "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran"},
        // Unresolved: the derived paths start with a backslash.
        FolderCase{std::nullopt, "", "\\HalvoTouchWorks\\Pelmar.ran"},
        // The longest folder a path buffer holds, but no room left for the marker's name.
        FolderCase{k259, k259, std::nullopt},
        // Longer than any path buffer: treated as unresolved.
        FolderCase{std::string(260, 'p'), "", "\\HalvoTouchWorks\\Pelmar.ran"},
        // 240 + 27 characters do not fit 259.
        FolderCase{k240, k240, std::nullopt}));

TEST(SystemFoldersTest, DerivedPathFitsALargerBuffer) {
  sim::SimShell shell(k240, "C:\\Windows", "");
  const common::SystemFolders folders(shell);
  EXPECT_EQ(folders.DriverFolderFile("TOUCHCFG.TXT", 1024),
            k240 + "\\HalvoTouchWorks\\TOUCHCFG.TXT");
}

}  // namespace
