/*
 * Checks SimFiles, a disk with Windows path rules, once purely in memory and once with its files
 * also put into a host folder. The tests write through Windows paths and read back by ReadFile, by
 * an opened InputFile or from the host folder itself, and both disks must answer alike except
 * where the host is asked for. WriteFile makes missing folders on its way, while CreateEmpty does
 * not, so several tests use the first to prepare the ground for the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/SimFiles.h"
#include "tests/sim/TempFolder.h"

namespace sim {
namespace {

// Every case on the disk in memory and on the one that also puts its files on a host folder.
class SimFilesTest : public ::testing::TestWithParam<bool> {
 protected:
  // A file that does not open gives a marker text, which keeps it apart from an empty one. The
  // buffer of 4 bytes makes longer contents take several reads: x=1 with its line end is 5 bytes
  // and comes as 4 and 1, then 0 ends the loop.
  std::string ReadAll(const std::string& path) {
    std::unique_ptr<platform::InputFile> file = files.OpenForReading(path);
    if (!file) return "<null>";
    std::string content;
    char buffer[4];
    for (size_t n; (n = file->Read(buffer, sizeof buffer)) > 0;) content.append(buffer, n);
    return content;
  }

  bool OnHost() const { return GetParam(); }

  test::TempFolder root;
  // Has to stay below root: members are initialised in the order of their declaration, and this
  // one uses root.path(). On the way out it is also destroyed before root.
  SimFiles files = OnHost() ? SimFiles(root.path()) : SimFiles();
};

INSTANTIATE_TEST_SUITE_P(Disks, SimFilesTest, ::testing::Bool());

TEST_P(SimFilesTest, MapsDriveLettersOntoFoldersOfTheRoot) {
  ASSERT_TRUE(files.WriteFile("C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT", "Beep=1"));
  std::ifstream host(root.path() / "C" / "Program Files" / "HalvoTouchWorks" / "TOUCHCFG.TXT");
  std::string content;
  std::getline(host, content);
  EXPECT_EQ(content, OnHost() ? "Beep=1" : "") << "the host folder only when given";
  EXPECT_EQ(files.ListFiles(),
            std::vector<std::string>{"C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"});
}

TEST_P(SimFilesTest, FindsNamesRegardlessOfCase) {
  files.WriteFile("C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT", "x=1\r\n");
  for (const std::string path : {"c:\\program files\\halvotouchworks\\touchcfg.txt",
                                 "C:/PROGRAM FILES/HalvoTouchWorks/TouchCfg.Txt",
                                 "C:\\Program Files\\.\\HalvoTouchWorks\\\\TOUCHCFG.TXT"}) {
    EXPECT_EQ(ReadAll(path), "x=1\r\n") << path;
    EXPECT_TRUE(files.Exists(path)) << path;
  }
  // Creating through another case reuses the existing entries.
  EXPECT_TRUE(files.CreateEmpty("c:\\PROGRAM FILES\\halvotouchworks\\Pelmar.ran"));
  // The folders keep the spelling they were first written with, though Pelmar.ran was created
  // through another one; no second folder appears.
  EXPECT_EQ(files.ListFiles(),
            (std::vector<std::string>{"C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran",
                                      "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"}));
}

TEST_P(SimFilesTest, SharesDevicesAndStreamsNameNothing) {
  const std::vector<std::string> refused = {
      "\\\\server\\share\\x.txt",
      "\\\\.\\PhysicalDrive0",
      "C:\\Folder\\NUL",
      "C:\\con.txt",
      "C:\\LPT1",
      "C:\\x.txt:stream",
      "",
      "C:\\bad|name.txt",
  };
  for (const std::string& path : refused) {
    EXPECT_FALSE(files.HostPath(path).has_value()) << path;
    EXPECT_FALSE(files.CreateEmpty(path)) << path;
    EXPECT_EQ(files.OpenForReading(path), nullptr) << path;
    EXPECT_FALSE(files.WriteFile(path, "x")) << path;
  }
  EXPECT_TRUE(files.ListFiles().empty());
}

// Each text names the file Windows opens for it with C:\Kestrum current; ".." stops at the
// drive's root, so nothing reaches outside the disk's folder.
TEST_P(SimFilesTest, PathsNameTheFileWindowsOpens) {
  // In C:\a\..\..\outside2.txt the first .. cancels a and the second has nothing left to leave, so
  // it is dropped. D:f.txt is relative to drive D, where the current directory on C does not
  // count, hence D's root.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a.txt", "C:\\Kestrum\\a.txt"},
      {"\\Kestrum\\b.txt", "C:\\Kestrum\\b.txt"},
      {"..\\Kestrum\\c.txt", "C:\\Kestrum\\c.txt"},
      {"C:d.txt", "C:\\Kestrum\\d.txt"},
      {"C:\\\\Kestrum\\\\\\e.txt", "C:\\Kestrum\\e.txt"},
      {"C:\\..\\outside.txt", "C:\\outside.txt"},
      {"C:\\a\\..\\..\\outside2.txt", "C:\\outside2.txt"},
      {"/etc/passwd", "C:\\etc\\passwd"},
      {"D:f.txt", "D:\\f.txt"},
  };
  files.SetCurrentDirectory("C:\\Kestrum");
  for (const auto& [path, windows] : cases) {
    ASSERT_TRUE(files.WriteFile(path, path)) << path;
    EXPECT_EQ(files.ReadFile(windows), path) << path;
    EXPECT_EQ(ReadAll(path), path) << path;
  }
  EXPECT_EQ(files.ListFiles().size(), cases.size());
  EXPECT_FALSE(std::filesystem::exists(root.path().parent_path() / "outside.txt"));
}

TEST_P(SimFilesTest, FoldersAndMissingFilesCannotBeOpened) {
  files.WriteFile("C:\\Dir\\f.txt", "f");
  EXPECT_EQ(files.OpenForReading("C:\\Dir"), nullptr);
  EXPECT_EQ(files.OpenForReading("C:\\Dir\\missing.txt"), nullptr);
  EXPECT_FALSE(files.CreateEmpty("C:\\Dir"));
  EXPECT_FALSE(files.Remove("C:\\Dir"));
  EXPECT_TRUE(files.Exists("C:\\Dir"));
  // No folders are made on the way.
  EXPECT_FALSE(files.CreateEmpty("C:\\NoSuchDir\\f.txt"));
  // Even the root of a drive counts as a folder that must be there first: no file was written on
  // D, so there is none.
  EXPECT_FALSE(files.CreateEmpty("D:\\f.txt"));
}

TEST_P(SimFilesTest, CreateEmptyTruncatesAndRemoveDeletes) {
  files.WriteFile("C:\\Dir\\f.txt", "content");
  EXPECT_TRUE(files.CreateEmpty("C:\\Dir\\F.TXT"));
  EXPECT_EQ(files.ReadFile("C:\\Dir\\f.txt"), "");
  EXPECT_TRUE(files.Remove("c:\\dir\\f.txt"));
  EXPECT_FALSE(files.Exists("C:\\Dir\\f.txt"));
  EXPECT_FALSE(files.Remove("C:\\Dir\\f.txt"));
  EXPECT_EQ(files.ReadFile("C:\\Dir\\f.txt"), std::nullopt);
}

TEST_P(SimFilesTest, ReadingRewindsToTheStart) {
  files.WriteFile("C:\\f.txt", "abcdef");
  std::unique_ptr<platform::InputFile> file = files.OpenForReading("C:\\f.txt");
  ASSERT_NE(file, nullptr);
  char buffer[16] = {};
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 6u);
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 0u);
  EXPECT_TRUE(file->Rewind());
  EXPECT_EQ(file->Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST_P(SimFilesTest, LockedFilesCannotBeOpenedCreatedOrRemoved) {
  files.WriteFile("C:\\Dir\\Pelmar.ran", "");
  // Locked under another spelling than the one used below, so the lock has to follow the file and
  // not the text of the path.
  files.SetLocked("c:\\dir\\pelmar.ran", true);
  EXPECT_EQ(files.OpenForReading("C:\\Dir\\Pelmar.ran"), nullptr);
  EXPECT_FALSE(files.CreateEmpty("C:\\Dir\\Pelmar.ran"));
  EXPECT_FALSE(files.Remove("C:\\Dir\\Pelmar.ran"));
  files.SetLocked("C:\\Dir\\Pelmar.ran", false);
  EXPECT_TRUE(files.Remove("C:\\Dir\\Pelmar.ran"));
}

TEST_P(SimFilesTest, TheHostFolderHoldsWhatTheDiskHoldsWhenGiven) {
  const std::filesystem::path host = root.path() / "C" / "Dir" / "f.txt";
  // Reads the host file past SimFiles, in binary so that the bytes come back unchanged; nullopt
  // means the file could not be opened.
  const auto onHost = [&host]() -> std::optional<std::string> {
    std::ifstream file(host, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const auto expected = [this](std::optional<std::string> content) {
    return OnHost() ? content : std::nullopt;
  };
  ASSERT_TRUE(files.WriteFile("C:\\Dir\\f.txt", "written"));
  EXPECT_EQ(onHost(), expected("written"));
  // The host file must still be reached under its first spelling; on a host that tells case apart,
  // a second file would leave the old content in this one.
  ASSERT_TRUE(files.CreateEmpty("c:\\DIR\\F.TXT"));
  EXPECT_EQ(onHost(), expected(""));
  ASSERT_TRUE(files.WriteFile("C:\\dir\\f.TXT", "again"));
  EXPECT_EQ(onHost(), expected("again"));
  ASSERT_TRUE(files.Remove("C:\\Dir\\f.txt"));
  EXPECT_EQ(onHost(), std::nullopt);
  // No x.txt exists: the folder takes its spelling from the disk, Dir, and the new name stays as
  // asked. The disk in memory has no host path to give.
  EXPECT_EQ(files.HostPath("C:\\dir\\x.txt"),
            OnHost() ? std::optional(root.path() / "C" / "Dir" / "x.txt") : std::nullopt);
}

// An open file shares the disk's content: what is written while it is open is read, and a file
// removed meanwhile still reads as it was, as files of the host folder did.
TEST_P(SimFilesTest, AnOpenFileReadsItsChangesAndOutlivesItsRemoval) {
  files.WriteFile("C:\\f.txt", "abcdef");
  std::unique_ptr<platform::InputFile> file = files.OpenForReading("C:\\f.txt");
  ASSERT_NE(file, nullptr);
  std::string buffer(16, '\0');
  EXPECT_EQ(file->Read(buffer.data(), 2), 2u);
  files.WriteFile("C:\\f.txt", "ABCD");
  // The position stays at 2 across the write, so of ABCD just CD is left to read.
  EXPECT_EQ(file->Read(buffer.data(), buffer.size()), 2u);
  EXPECT_EQ(buffer.substr(0, 2), "CD");
  files.CreateEmpty("C:\\f.txt");
  EXPECT_TRUE(file->Rewind());
  EXPECT_EQ(file->Read(buffer.data(), buffer.size()), 0u);
  files.WriteFile("C:\\f.txt", "kept");
  EXPECT_TRUE(files.Remove("C:\\f.txt"));
  // The read above found nothing and left the position at 0, so all 4 bytes come although the file
  // is gone from the disk.
  EXPECT_EQ(file->Read(buffer.data(), buffer.size()), 4u);
  EXPECT_EQ(buffer.substr(0, 4), "kept");
}

TEST_P(SimFilesTest, AFileIsNoFolderToWriteInto) {
  ASSERT_TRUE(files.WriteFile("C:\\f.txt", "f"));
  EXPECT_FALSE(files.WriteFile("C:\\f.txt\\g.txt", "g"));
  EXPECT_FALSE(files.CreateEmpty("C:\\f.txt\\g.txt"));
  EXPECT_EQ(files.ListFiles(), std::vector<std::string>{"C:\\f.txt"});
}

}  // namespace
}  // namespace sim
