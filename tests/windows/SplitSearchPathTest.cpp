/*
 * Checks how a semicolon-separated folder list is cut into its entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/SplitSearchPath.h"

namespace platform {
namespace {

// Empty entries vanish, while duplicates and blanks stay: ;;C:\A;;C:\Tools Box ; gives two
// folders, the second with its trailing blank.
TEST(SplitSearchPathTest, TheFoldersOfAPathValueInOrder) {
  const struct {
    const char* text;
    std::vector<std::string> folders;
  } cases[] = {{"", {}},
               {";", {}},
               {"C:\\A", {"C:\\A"}},
               {"C:\\B;C:\\A", {"C:\\B", "C:\\A"}},
               {";;C:\\A;;C:\\Tools Box ;", {"C:\\A", "C:\\Tools Box "}},
               {"C:\\A;C:\\A", {"C:\\A", "C:\\A"}}};
  for (const auto& c : cases) EXPECT_EQ(SplitSearchPath(c.text), c.folders) << c.text;
}

}  // namespace
}  // namespace platform
