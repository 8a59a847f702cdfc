/*
 * Runs Win32Files against real files: reading and rewinding, sharing with a writer, creating empty
 * files and removing them. SetUp makes a folder named by the process id, and TearDown clears it of
 * the names the tests use. Files are prepared and inspected with direct Win32 calls, so the
 * results don't rest on the class under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Win32Files.h"
#include "platform/win32/WindowsHeaders.h"

namespace platform {
namespace {

// Closed however the test ends, so a failing test leaves no file locked for the next one.
using Handle = std::unique_ptr<void, decltype(&CloseHandle)>;

// Creates or truncates the file for writing. `share` is what other handles may do while this one
// is open, and 0 shuts them all out. CreateFileA reports failure as INVALID_HANDLE_VALUE, which is
// turned into null so that the unique_ptr is empty and CloseHandle isn't called.
Handle Open(const std::string& path, DWORD share) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  return Handle(file == INVALID_HANDLE_VALUE ? nullptr : file, &CloseHandle);
}

// Each test works in a fresh folder under the temporary folder.
class Win32FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string temp(MAX_PATH + 1, '\0');
    // The returned length leaves out the terminator, and the path ends in a backslash, so the
    // folder name is appended directly. A failed call returns 0 and leaves the string empty.
    temp.resize(GetTempPathA(static_cast<DWORD>(temp.size()), temp.data()));
    ASSERT_FALSE(temp.empty());
    folder_ = temp + "win32-files-test-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
  }
  void TearDown() override {
    // RemoveDirectoryA takes only empty folders, so the contents go first. Names a test never
    // created just fail to delete.
    for (const char* name : {"\\a.txt", "\\b.txt"}) DeleteFileA((folder_ + name).c_str());
    RemoveDirectoryA((folder_ + "\\sub").c_str());
    RemoveDirectoryA(folder_.c_str());
  }

  std::string Path(const char* name) const { return folder_ + "\\" + name; }

  void Write(const std::string& path, const std::string& content) {
    // Closed on return; with share mode 0, nobody could open the file before that.
    Handle file = Open(path, 0);
    ASSERT_NE(file, nullptr);
    DWORD written = 0;
    WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  }

  static std::string ReadAll(InputFile& file) {
    std::string all;
    // Three bytes make even short content take several reads: "held" arrives as "hel", then "d",
    // and then 0 ends the loop.
    std::string chunk(3, '\0');
    for (size_t n; (n = file.Read(chunk.data(), chunk.size())) > 0;) all.append(chunk, 0, n);
    return all;
  }

  static bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  static LONGLONG Size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (LONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  }

  Win32Files files_;
  std::string folder_;
};

TEST_F(Win32FilesTest, ReadsAFileAndReadsItAgainAfterRewind) {
  Write(Path("a.txt"), "Beeper Function=1\r\n");
  auto file = files_.OpenForReading(Path("a.txt"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(*file), "Beeper Function=1\r\n");
  EXPECT_TRUE(file->Rewind());
  EXPECT_EQ(ReadAll(*file), "Beeper Function=1\r\n");
}

TEST_F(Win32FilesTest, ReadsAFileAnotherHandleHoldsOpenForWriting) {
  // The writer lets others read but not write: a reader must share writing to get in.
  Handle writer = Open(Path("a.txt"), FILE_SHARE_READ);
  ASSERT_NE(writer, nullptr);
  DWORD written = 0;
  WriteFile(writer.get(), "held", 4, &written, nullptr);

  auto file = files_.OpenForReading(Path("a.txt"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(*file), "held");
}

TEST_F(Win32FilesTest, AFileLockedAgainstReadersIsNotReadable) {
  Handle writer = Open(Path("a.txt"), 0);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(files_.OpenForReading(Path("a.txt")), nullptr);
}

TEST_F(Win32FilesTest, WhatIsNoFileIsNotReadable) {
  ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
  for (const char* name : {"missing.txt", "sub", "nowhere\\a.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files_.OpenForReading(Path(name)), nullptr);
  }
}

TEST_F(Win32FilesTest, CreateEmptyCreatesOrTruncates) {
  Write(Path("a.txt"), "old content");
  EXPECT_TRUE(files_.CreateEmpty(Path("a.txt")));
  EXPECT_EQ(Size(Path("a.txt")), 0);

  EXPECT_TRUE(files_.CreateEmpty(Path("b.txt")));
  EXPECT_EQ(Size(Path("b.txt")), 0);

  EXPECT_FALSE(files_.CreateEmpty(Path("nowhere\\a.txt")));
}

TEST_F(Win32FilesTest, RemoveDeletesAFileAndReportsNothingToRemove) {
  Write(Path("a.txt"), "x");
  EXPECT_TRUE(files_.Remove(Path("a.txt")));
  EXPECT_FALSE(Exists(Path("a.txt")));
  EXPECT_FALSE(files_.Remove(Path("a.txt")));
}

}  // namespace
}  // namespace platform
