#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "loader/StartupOptions.h"
#include "sim/SimShell.h"

namespace {

const std::string kDefaultPath = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";

struct OptionsCase {
  std::string arguments;
  std::string configPath;
  bool debugMode;
};

class StartupOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(StartupOptionsTest, ArgumentStringGivesOptions) {
  const OptionsCase& c = GetParam();
  sim::SimShell shell(std::string("C:\\Program Files"), "C:\\Windows", c.arguments);
  const loader::StartupOptions options = loader::ReadStartupOptions(shell);
  EXPECT_EQ(options.ConfigPath, c.configPath);
  EXPECT_EQ(options.DebugMode, c.debugMode);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, StartupOptionsTest,
    testing::Values(
        OptionsCase{"", kDefaultPath, false},
        OptionsCase{"CONFIG=C:\\cfg\\TOUCHCFG.TXT", "C:\\cfg\\TOUCHCFG.TXT", false},
        OptionsCase{"DEBUG CONFIG=C:\\a.txt", "C:\\a.txt", true},
        OptionsCase{"CONFIG=C:\\a.txt DEBUG", "C:\\a.txt DEBUG", true},
        OptionsCase{"X=1 CONFIG=C:\\a.txt", "1 CONFIG", false},
        OptionsCase{"CONFIG==C:\\a.txt", "C:\\a.txt", false},
        OptionsCase{"CONFIG=\"C:\\My Files\\a.txt\"", "\"C:\\My Files\\a.txt\"", false},
        OptionsCase{"config=C:\\a.txt", kDefaultPath, false},
        OptionsCase{"XCONFIG=C:\\a.txt", "C:\\a.txt", false},
        OptionsCase{"CONFIG=C:\\DEBUG\\a.txt", "C:\\DEBUG\\a.txt", true},
        OptionsCase{"NODEBUG", kDefaultPath, true},
        // Separators at the very start open no piece.
        OptionsCase{"==CONFIG=C:\\a.txt", "C:\\a.txt", false},
        // No second piece: the option gives no path, so the default file is read.
        OptionsCase{"CONFIG=", kDefaultPath, false},
        OptionsCase{"DEBUG CONFIG===", kDefaultPath, true},
        // The longest argument string the working buffer holds (519 characters) is split.
        OptionsCase{"CONFIG=" + std::string(512, 'b'), std::string(512, 'b'), false},
        // One more and the option is refused whole rather than cut into another path.
        OptionsCase{"CONFIG=" + std::string(513, 'b'), kDefaultPath, false},
        OptionsCase{"CONFIG=" + std::string(600, 'b') + " DEBUG", kDefaultPath, true}));

// Without a usable Program Files folder there is no default file: a path starting with a
// backslash would name one on whatever drive is current. CONFIG= still names one.
TEST(StartupOptionsTest, WithoutAUsableProgramFilesFolderNoDefaultPath) {
  for (const std::optional<std::string>& programFiles :
       {std::optional<std::string>(), std::optional<std::string>("\\Program Files"),
        std::optional("C:\\" + std::string(257, 'p'))}) {
    sim::SimShell shell(programFiles, "C:\\Windows", "DEBUG");
    const loader::StartupOptions options = loader::ReadStartupOptions(shell);
    EXPECT_EQ(options.ConfigPath, "") << programFiles.value_or("(none)");
    EXPECT_TRUE(options.DebugMode);
    shell.SetArgumentText("CONFIG=C:\\a.txt");
    EXPECT_EQ(loader::ReadStartupOptions(shell).ConfigPath, "C:\\a.txt");
  }
}

}  // namespace
