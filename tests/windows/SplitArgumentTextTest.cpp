#include <gtest/gtest.h>

#include <string>

#include "platform/windows/SplitArgumentText.h"

namespace platform {
namespace {

struct CommandLineCase {
  std::string commandLine;
  std::string argumentText;
};

class SplitArgumentTextTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(SplitArgumentTextTest, SkipsTheProgramPathAndTheWhiteSpaceAfterIt) {
  EXPECT_EQ(SplitArgumentText(GetParam().commandLine), GetParam().argumentText);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitArgumentTextTest,
    ::testing::Values(
        CommandLineCase{"", ""}, CommandLineCase{"Pelmar.exe", ""},
        CommandLineCase{"Pelmar.exe ", ""}, CommandLineCase{"Pelmar.exe DEBUG", "DEBUG"},
        CommandLineCase{"Pelmar.exe \t  CONFIG=C:\\a.txt  DEBUG ", "CONFIG=C:\\a.txt  DEBUG "},
        CommandLineCase{"Pelmar.exe\tDEBUG", "DEBUG"},
        CommandLineCase{"\"C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe\" DEBUG", "DEBUG"},
        CommandLineCase{"\"C:\\Program Files\\HalvoTouchWorks\\Pelmar.exe\"", ""},
        // A closing quote does not end the path; only white space outside quotes does.
        CommandLineCase{"\"C:\\Program Files\\Pelmar.exe\"DEBUG", ""},
        CommandLineCase{"C:\\Pro\"gram Fi\"les\\Pelmar.exe X", "X"},
        CommandLineCase{"\"C:\\Program Files\\Pelmar.exe DEBUG", ""},
        CommandLineCase{"Pelmar.exe CONFIG=\"C:\\my cfg\\T.TXT\"", "CONFIG=\"C:\\my cfg\\T.TXT\""},
        CommandLineCase{"  DEBUG", "DEBUG"},
        // Bytes of the code page's upper half are text, not white space.
        CommandLineCase{"Pel\xE9mar.exe \xE9X", "\xE9X"}));

}  // namespace
}  // namespace platform
