/*
 * Runs each sample command line through CommandLineProgram::Find and compares the program path and
 * argument text with the expected pair. A lambda takes the place of the disk: Find hands it
 * candidate names and it accepts just those in the case's set, so the result shows which names are
 * tried and in what order. The samples are parameters of one test body, and their names become the
 * test names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/windows/CommandLineProgram.h"

namespace platform {
namespace {

struct ProgramCase {
  const char* name;
  const char* commandLine;
  std::set<std::string> files;      // the names that exist
  std::optional<std::string> path;  // the program found, or none
  // Compared only when a program is found; a case without a path leaves it empty.
  std::string arguments;            // what follows it
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class CommandLineProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(CommandLineProgramTest, FindsTheProgramAsCreateProcessDoes) {
  const ProgramCase& c = GetParam();
  const std::optional<CommandLineProgram> found = CommandLineProgram::Find(
      c.commandLine, [&c](const std::string& name) -> std::optional<std::string> {
        // The name goes back unchanged, so found->path shows the exact candidate accepted,
        // including an .exe that Find added.
        if (!c.files.contains(name)) return std::nullopt;
        return name;
      });
  // Has to be fatal: past it both optionals agree, so the one check of found covers both
  // dereferences.
  ASSERT_EQ(found.has_value(), c.path.has_value());
  if (!found) return;
  EXPECT_EQ(found->path, *c.path);
  EXPECT_EQ(found->arguments, c.arguments);
}

// For C:\A B\x.exe /s the shortest cut comes first: C:\A is accepted as C:\A.exe if that exists,
// leaving B\x.exe /s as arguments, even when C:\A B\x.exe exists too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineProgramTest,
    ::testing::Values(
        ProgramCase{"Quoted", "\"C:\\A B\\x.exe\" /s", {"C:\\A B\\x.exe"}, "C:\\A B\\x.exe", "/s"},
        ProgramCase{"QuotedIsNotCutAtItsBlank", "\"C:\\A B\\x.exe\" /s", {"C:\\A.exe"}, {}, ""},
        ProgramCase{
            "QuoteNeverClosed", "\"C:\\A B\\x.exe", {"C:\\A B\\x.exe"}, "C:\\A B\\x.exe", ""},
        ProgramCase{"UnquotedWithoutBlanks", "C:\\x.exe", {"C:\\x.exe"}, "C:\\x.exe", ""},
        ProgramCase{"FirstPrefixExists",
                    "C:\\A B\\x.exe /s",
                    {"C:\\A.exe", "C:\\A B\\x.exe"},
                    "C:\\A.exe",
                    "B\\x.exe /s"},
        ProgramCase{
            "SecondPrefixExists", "C:\\A B\\x.exe /s", {"C:\\A B\\x.exe"}, "C:\\A B\\x.exe", "/s"},
        ProgramCase{"NoPrefixExists", "C:\\A B\\x.exe /s", {"C:\\B.exe", "C:\\A B.exe"}, {}, ""},
        ProgramCase{
            "TheWholeLineLast", "C:\\A B\\x y", {"C:\\A B\\x y.exe"}, "C:\\A B\\x y.exe", ""},
        ProgramCase{
            "ExeAddedToEachPrefix", "C:\\A B\\x /s", {"C:\\A B\\x.exe"}, "C:\\A B\\x.exe", "/s"},
        ProgramCase{"NoExeAfterAnExtension", "C:\\x.cmd", {"C:\\x.cmd.exe"}, {}, ""},
        ProgramCase{"ADotInAFolderIsNoExtension",
                    "C:\\v1.2\\x",
                    {"C:\\v1.2\\x.exe"},
                    "C:\\v1.2\\x.exe",
                    ""},
        ProgramCase{"WhiteSpaceBeforeTheArgumentsSkipped",
                    "C:\\x.exe \t /s  ",
                    {"C:\\x.exe"},
                    "C:\\x.exe",
                    "/s  "},
        ProgramCase{"Empty", "", {".exe"}, {}, ""},
        ProgramCase{"OnlyBlanks", "   ", {".exe", "   .exe"}, {}, ""}),
    [](const ::testing::TestParamInfo<ProgramCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace platform
