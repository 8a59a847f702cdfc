/*
 * Pins down the order of the folders searched for a program, and which program names count as
 * paths.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/windows/ProgramSearchFolders.h"

namespace platform {
namespace {

TEST(ProgramSearchFoldersTest, StarterCurrentSystemThenThePathInOrder) {
  // B before A shows that the path's folders keep their given order instead of being sorted.
  EXPECT_EQ(ProgramSearchFolders("C:\\Kestrum", "C:\\Work", "C:\\Windows", {"C:\\B", "C:\\A"}),
            (std::vector<std::string>{"C:\\Kestrum", "C:\\Work", "C:\\Windows\\System32",
                                      "C:\\Windows\\System", "C:\\Windows", "C:\\B", "C:\\A"}));
  EXPECT_EQ(ProgramSearchFolders(std::nullopt, "D:\\", "C:\\Windows", {}),
            (std::vector<std::string>{"D:\\", "C:\\Windows\\System32", "C:\\Windows\\System",
                                      "C:\\Windows"}))
      << "no starter: no folder of its own";
}

// A backslash, a slash or a drive colon is each enough, so C:Halvo.exe is a path though it has no
// separator. An empty name or one with a blank is not.
TEST(ProgramSearchFoldersTest, ANameWithAFolderOrADriveIsAPath) {
  const struct {
    const char* name;
    bool path;
  } cases[] = {{"Halvo.exe", false},  {"Halvo", false},           {"", false},
               {"a b.exe", false},    {"Tools\\Halvo.exe", true}, {"Tools/Halvo", true},
               {"C:Halvo.exe", true}, {"\\Halvo.exe", true}};
  for (const auto& c : cases) EXPECT_EQ(NamesAPath(c.name), c.path) << c.name;
}

}  // namespace
}  // namespace platform
