/*
 * Checks how SimProcesses turns a command line into a program on the simulated disk, and what
 * starting, listing and opening processes do. NameSearchTest builds a computer for each case, runs
 * Kestrum.exe as its main program and issues the start from inside it, because the search depends
 * on the starter's folder. SimProcessesTest works on a ready computer with two programs and calls
 * Start from the outside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/Computer.h"
#include "sim/SimProcesses.h"
#include "tests/sim/TempFolder.h"

namespace sim {
namespace {

// The starter runs from C:\Kestrum with C:\Work as its current directory; each case puts one or
// more copies of Halvo.exe on the disk and says which one a bare name reaches.
struct SearchCase {
  // Also becomes the test's name through the last argument of the suite, so it has to be unique
  // and made of letters and digits.
  const char* name;
  std::vector<std::string> copies;
  const char* commandLine;
  std::optional<std::string> started;  // the executable, or none
};

// GoogleTest finds this by its name and type to print a case in its messages; without it the
// struct would appear as raw bytes.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class NameSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(NameSearchTest, FollowsTheOrderOfCreateProcess) {
  test::TempFolder disk;
  ComputerSetup setup;
  setup.disk_root = disk.path();
  setup.search_path = {"C:\\Tools", "C:\\More"};
  setup.programs["C:\\Kestrum\\Kestrum.exe"] = ProgramSetup{ProgramSetup::Kind::kKestrum};
  for (const std::string& copy : GetParam().copies) {
    setup.programs[copy] = ProgramSetup{ProgramSetup::Kind::kIdle};
  }
  // These two files make their folders exist: C:\Work is the current directory and C:\Target the
  // one given to Start, which fails for a missing folder.
  setup.files["C:\\Work\\x.txt"] = "";
  setup.files["C:\\Target\\x.txt"] = "";
  // Serves the case with C:\Data Files\Halvo.exe unquoted: C:\Data.exe is tried first, and as it
  // exists without being a program the search ends there.
  setup.files["C:\\Data.exe"] = "no program";
  Computer computer(setup);
  computer.files().SetCurrentDirectory("C:\\Work");
  std::optional<std::string> started;
  // The runner stands in for the code of Kestrum.exe; RunMain below calls it with that program as
  // the starter.
  computer.processes().SetSuiteRunner([&](ProgramSetup::Kind, platform::Platform& p) {
    if (p.processes.Start(GetParam().commandLine, "C:\\Target", true)) {
      // The newest process stands last in the list. After a failed start nothing is taken, and
      // started remains without a value.
      started = computer.processes().All().back().path;
    }
    return 0;
  });
  computer.processes().RunMain("C:\\Kestrum\\Kestrum.exe", ProgramSetup::Kind::kKestrum);
  EXPECT_EQ(started, GetParam().started);
}

// In the cases on order the copies include places that follow one another in the search, so
// swapping two steps changes the result: with Halvo.exe in System and in Windows, System has to
// win. An unquoted path is cut at its blanks, shortest first, so C:\Program Files\Halvo.exe /S is
// tried as C:\Program.exe before the full path. A folder by a tried name, such as C:\Work\sub.exe,
// is passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameSearchTest,
    ::testing::Values(
        SearchCase{"StarterFolderFirst",
                   {"C:\\Kestrum\\Halvo.exe", "C:\\Work\\Halvo.exe", "C:\\Windows\\Halvo.exe"},
                   "Halvo.exe /S",
                   "C:\\Kestrum\\Halvo.exe"},
        SearchCase{"ThenTheCurrentDirectory",
                   {"C:\\Work\\Halvo.exe", "C:\\Windows\\System32\\Halvo.exe"},
                   "Halvo.exe",
                   "C:\\Work\\Halvo.exe"},
        SearchCase{"ThenSystem32",
                   {"C:\\Windows\\System32\\Halvo.exe", "C:\\Windows\\System\\Halvo.exe"},
                   "Halvo.exe",
                   "C:\\Windows\\System32\\Halvo.exe"},
        SearchCase{"ThenSystem",
                   {"C:\\Windows\\System\\Halvo.exe", "C:\\Windows\\Halvo.exe"},
                   "Halvo.exe",
                   "C:\\Windows\\System\\Halvo.exe"},
        SearchCase{"ThenTheWindowsFolder",
                   {"C:\\Windows\\Halvo.exe", "C:\\Tools\\Halvo.exe"},
                   "Halvo.exe",
                   "C:\\Windows\\Halvo.exe"},
        SearchCase{"ThenThePathInOrder",
                   {"C:\\More\\Halvo.exe", "C:\\Tools\\Halvo.exe"},
                   "Halvo.exe",
                   "C:\\Tools\\Halvo.exe"},
        SearchCase{
            "NotTheNewProcessesDirectory", {"C:\\Target\\Halvo.exe"}, "Halvo.exe", std::nullopt},
        SearchCase{"ExeAddedToABareName", {"C:\\Work\\Halvo.exe"}, "halvo", "C:\\Work\\Halvo.exe"},
        SearchCase{"QuotedPathWithBlanks",
                   {"C:\\Program Files\\Halvo.exe"},
                   "\"C:\\Program Files\\Halvo.exe\" /U",
                   "C:\\Program Files\\Halvo.exe"},
        SearchCase{"UnquotedPathWithBlanks",
                   {"C:\\Program Files\\Halvo.exe"},
                   "C:\\Program Files\\Halvo.exe /S",
                   "C:\\Program Files\\Halvo.exe"},
        SearchCase{"UnquotedPathWithBlanksShortestFirst",
                   {"C:\\Program Files\\Halvo.exe", "C:\\Program.exe"},
                   "C:\\Program Files\\Halvo.exe",
                   "C:\\Program.exe"},
        SearchCase{"AFileThatIsNoProgramEndsTheSearch",
                   {"C:\\Data Files\\Halvo.exe"},
                   "C:\\Data Files\\Halvo.exe",
                   std::nullopt},
        SearchCase{"AFolderDoesNotEndIt",
                   {"C:\\Work\\sub.exe\\Halvo.exe", "C:\\Work\\sub x\\Halvo.exe"},
                   "C:\\Work\\sub x\\Halvo.exe",
                   "C:\\Work\\sub x\\Halvo.exe"},
        SearchCase{"UnquotedPathWithBlanksNowhere",
                   {"C:\\Program Files\\Halvo.exe"},
                   "C:\\Program Files\\Other.exe /S",
                   std::nullopt},
        SearchCase{
            "APathIsNotSearched", {"C:\\Kestrum\\Halvo.exe"}, "C:\\Other\\Halvo.exe", std::nullopt},
        // A path is read as the disk reads it.
        SearchCase{"RepeatedSeparatorsAreOne",
                   {"C:\\Tools\\Halvo.exe"},
                   "\"C:\\\\Tools\\\\\\Halvo.exe\" /S",
                   "C:\\Tools\\Halvo.exe"},
        SearchCase{"ForwardSlashes",
                   {"C:\\Tools\\Halvo.exe"},
                   "C:/Tools//Halvo.exe",
                   "C:\\Tools\\Halvo.exe"},
        SearchCase{"DotDotResolved",
                   {"C:\\Tools\\Halvo.exe"},
                   "C:\\Work\\..\\Tools\\Halvo.exe",
                   "C:\\Tools\\Halvo.exe"},
        SearchCase{"DotDotStopsAtTheRoot",
                   {"C:\\Tools\\Halvo.exe"},
                   "C:\\..\\..\\Tools\\Halvo.exe",
                   "C:\\Tools\\Halvo.exe"},
        SearchCase{"RelativePathFromTheCurrentDirectory",
                   {"C:\\Work\\sub\\Halvo.exe"},
                   "sub\\Halvo.exe",
                   "C:\\Work\\sub\\Halvo.exe"},
        SearchCase{"DriveRelativeFromTheCurrentDirectory",
                   {"C:\\Work\\Halvo.exe", "C:\\Halvo.exe"},
                   "C:Halvo.exe",
                   "C:\\Work\\Halvo.exe"},
        SearchCase{"RootOfTheCurrentDrive",
                   {"C:\\Tools\\Halvo.exe"},
                   "\\Tools\\Halvo.exe",
                   "C:\\Tools\\Halvo.exe"}),
    [](const ::testing::TestParamInfo<SearchCase>& param_info) { return param_info.param.name; });

// A computer with two programs in C:\S.
class SimProcessesTest : public ::testing::Test {
 protected:
  // The setup is filled before the Computer is built from it, and kept so that a test can copy it,
  // change it and build a second computer.
  SimProcessesTest() {
    setup_.disk_root = disk_.path();
    setup_.programs["C:\\S\\Halvo.exe"] = ProgramSetup{ProgramSetup::Kind::kDriverSetup};
    setup_.programs["C:\\S\\Idle.exe"] = ProgramSetup{ProgramSetup::Kind::kIdle};
    computer_ = std::make_unique<Computer>(setup_);
  }

  test::TempFolder disk_;
  ComputerSetup setup_;
  std::unique_ptr<Computer> computer_;
};

TEST_F(SimProcessesTest, ADriverSetupCreatesOrRemovesTheServiceByItsArguments) {
  computer_->processes().Start("C:\\S\\Halvo.exe /S", std::nullopt, true);
  EXPECT_TRUE(computer_->registry().KeyExists(SimProcesses::kServiceKey));
  // Joined switches are read apart: /U counts though it follows /X without a blank, and removes
  // the key the first run created.
  computer_->processes().Start("C:\\S\\Halvo.exe /X/U", std::nullopt, true);
  EXPECT_FALSE(computer_->registry().KeyExists(SimProcesses::kServiceKey));
}

TEST_F(SimProcessesTest, AStartIntoAMissingFolderFails) {
  // Just the folder differs between the two starts, so it alone decides; the program exists both
  // times.
  EXPECT_FALSE(computer_->processes().Start("C:\\S\\Idle.exe", "C:\\Missing", false));
  EXPECT_TRUE(computer_->processes().Start("C:\\S\\Idle.exe", "C:\\S", false));
}

TEST_F(SimProcessesTest, AnOpenProcessGivesItsExecutablesPath) {
  ComputerSetup setup = setup_;
  // A process running from the beginning needs no entry among the programs; the snapshot shows it
  // alone, without the programs on the disk that were not started.
  setup.processes = {"C:\\S\\Quorix.exe"};
  Computer computer(setup);
  const std::optional<std::vector<platform::ProcessEntry>> list = computer.processes().Snapshot();
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 1u);
  const platform::ProcessHandle handle = computer.processes().Open(list->front().process_id);
  EXPECT_EQ(computer.processes().ImagePath(handle), "C:\\S\\Quorix.exe");
  computer.processes().Close(handle);
  EXPECT_FALSE(computer.processes().ImagePath(handle).has_value()) << "a closed handle";
}

}  // namespace
}  // namespace sim
