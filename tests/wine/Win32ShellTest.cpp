#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/Win32Shell.h"

namespace platform {
namespace {

TEST(Win32ShellTest, ProgramFilesIsTheShellFolder) {
  Win32Shell shell;
  EXPECT_EQ(shell.ProgramFilesFolder(), std::optional<std::string>("C:\\Program Files"));
}

// The process's real command line: whatever arguments this test was started with, and no
// trace of its own path. The runner passes none with spaces, so joining them rebuilds the text.
TEST(Win32ShellTest, ArgumentTextIsTheCommandLineAfterTheProgramPath) {
  std::string expected;
  for (int i = 1; i < __argc; ++i) {
    if (i > 1) expected += ' ';
    expected += __argv[i];
  }
  Win32Shell shell;
  EXPECT_EQ(shell.ArgumentText(), expected);
}

}  // namespace
}  // namespace platform
