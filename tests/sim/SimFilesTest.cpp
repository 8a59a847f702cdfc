#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "sim/SimFiles.h"
#include "tests/sim/TempFolder.h"

namespace sim {
namespace {

class SimFilesTest : public ::testing::Test {
 protected:
  std::string ReadAll(const std::string& path) {
    std::unique_ptr<platform::InputFile> file = files.OpenForReading(path);
    if (!file) return "<null>";
    std::string content;
    char buffer[4];
    for (size_t n; (n = file->Read(buffer, sizeof buffer)) > 0;) content.append(buffer, n);
    return content;
  }

  test::TempFolder root;
  SimFiles files{root.path()};
};

TEST_F(SimFilesTest, MapsDriveLettersOntoFoldersOfTheRoot) {
  ASSERT_TRUE(files.WriteFile("C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT", "Beep=1"));
  std::ifstream host(root.path() / "C" / "Program Files" / "HalvoTouchWorks" / "TOUCHCFG.TXT");
  std::string content;
  std::getline(host, content);
  EXPECT_EQ(content, "Beep=1");
  EXPECT_EQ(files.ListFiles(),
            std::vector<std::string>{"C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"});
}

TEST_F(SimFilesTest, FindsNamesRegardlessOfCase) {
  files.WriteFile("C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT", "x=1\r\n");
  for (const std::string path : {"c:\\program files\\halvotouchworks\\touchcfg.txt",
                                 "C:/PROGRAM FILES/HalvoTouchWorks/TouchCfg.Txt",
                                 "C:\\Program Files\\.\\HalvoTouchWorks\\\\TOUCHCFG.TXT"}) {
    EXPECT_EQ(ReadAll(path), "x=1\r\n") << path;
    EXPECT_TRUE(files.Exists(path)) << path;
  }
  // Creating through another case reuses the existing entries.
  EXPECT_TRUE(files.CreateEmpty("c:\\PROGRAM FILES\\halvotouchworks\\Pelmar.ran"));
  EXPECT_EQ(files.ListFiles(),
            (std::vector<std::string>{"C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran",
                                      "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"}));
}

TEST_F(SimFilesTest, SharesDevicesAndStreamsNameNothing) {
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
TEST_F(SimFilesTest, PathsNameTheFileWindowsOpens) {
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

TEST_F(SimFilesTest, FoldersAndMissingFilesCannotBeOpened) {
  files.WriteFile("C:\\Dir\\f.txt", "f");
  EXPECT_EQ(files.OpenForReading("C:\\Dir"), nullptr);
  EXPECT_EQ(files.OpenForReading("C:\\Dir\\missing.txt"), nullptr);
  EXPECT_FALSE(files.CreateEmpty("C:\\Dir"));
  EXPECT_FALSE(files.Remove("C:\\Dir"));
  EXPECT_TRUE(files.Exists("C:\\Dir"));
  // No folders are made on the way.
  EXPECT_FALSE(files.CreateEmpty("C:\\NoSuchDir\\f.txt"));
  EXPECT_FALSE(files.CreateEmpty("D:\\f.txt"));
}

TEST_F(SimFilesTest, CreateEmptyTruncatesAndRemoveDeletes) {
  files.WriteFile("C:\\Dir\\f.txt", "content");
  EXPECT_TRUE(files.CreateEmpty("C:\\Dir\\F.TXT"));
  EXPECT_EQ(files.ReadFile("C:\\Dir\\f.txt"), "");
  EXPECT_TRUE(files.Remove("c:\\dir\\f.txt"));
  EXPECT_FALSE(files.Exists("C:\\Dir\\f.txt"));
  EXPECT_FALSE(files.Remove("C:\\Dir\\f.txt"));
  EXPECT_EQ(files.ReadFile("C:\\Dir\\f.txt"), std::nullopt);
}

TEST_F(SimFilesTest, ReadingRewindsToTheStart) {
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

TEST_F(SimFilesTest, LockedFilesCannotBeOpenedCreatedOrRemoved) {
  files.WriteFile("C:\\Dir\\Pelmar.ran", "");
  files.SetLocked("c:\\dir\\pelmar.ran", true);
  EXPECT_EQ(files.OpenForReading("C:\\Dir\\Pelmar.ran"), nullptr);
  EXPECT_FALSE(files.CreateEmpty("C:\\Dir\\Pelmar.ran"));
  EXPECT_FALSE(files.Remove("C:\\Dir\\Pelmar.ran"));
  files.SetLocked("C:\\Dir\\Pelmar.ran", false);
  EXPECT_TRUE(files.Remove("C:\\Dir\\Pelmar.ran"));
}

}  // namespace
}  // namespace sim
