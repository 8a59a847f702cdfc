// libFuzzer target: arbitrary bytes as Pelmar's whole command line, split into its argument text
// the way the C runtime does and read for the start-up options.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "loader/StartupOptions.h"
#include "platform/Shell.h"
#include "platform/windows/SplitArgumentText.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Check;

// The path the options hold when no other file is named. It begins with the folder that
// ProgramFilesFolder() returns below; if only one of the two changes, inputs without CONFIG= get
// past the early return and fail the checks after it.
const std::string kDefaultPath = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";

// Every answer but the argument text is fixed, so the options read depend on the fuzzer's bytes
// alone.
class ArgumentShell : public platform::Shell {
 public:
  explicit ArgumentShell(std::string arguments) : arguments_(std::move(arguments)) {}
  std::optional<std::string> ProgramFilesFolder() override { return "C:\\Program Files"; }
  std::string ArgumentText() override { return arguments_; }
  std::optional<std::string> WindowsFolder() override { return "C:\\Windows"; }
  std::string ModulePath() override { return "C:\\Program Files\\Norvik\\Pelmar.exe"; }
  std::string CurrentDirectory() override { return "C:\\"; }
  bool SetCurrentDirectory(const std::string&) override { return false; }
  std::vector<std::string> SearchPathFolders() override { return {}; }

 private:
  std::string arguments_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string commandLine(fuzz::Text(data, size));
  const std::string arguments = platform::SplitArgumentText(commandLine);
  Check(commandLine.ends_with(arguments), "the argument text ends the command line");
  // The cast matters where char is signed: a first byte of 0xE4 would be negative there, compare
  // below ' ' and fail the check.
  Check(arguments.empty() || static_cast<unsigned char>(arguments.front()) > ' ',
        "the argument text starts after the white space");

  ArgumentShell shell(arguments);
  const loader::StartupOptions options = loader::ReadStartupOptions(shell);
  // The equality checks both directions: a DEBUG that was missed fails, and so does a debug mode
  // without one.
  Check(options.DebugMode == (arguments.find("DEBUG") != std::string::npos),
        "DEBUG anywhere asks for the debug mode");
  // Strictly less, because the buffer must also hold the terminating zero.
  Check(options.ConfigPath.size() < loader::kConfigPathBufferSize, "the path fits its buffer");
  if (options.ConfigPath == kDefaultPath) return 0;
  // Any other path is a piece of the argument text between runs of '=', after a CONFIG=.
  Check(arguments.find("CONFIG=") != std::string::npos, "only CONFIG= names another file");
  // An argument text too long for its buffer may lead only to the default path, which has already
  // returned above.
  Check(arguments.size() < loader::kArgumentBufferSize, "the argument text fits its buffer");
  Check(!options.ConfigPath.empty(), "a path named is never empty");
  Check(options.ConfigPath.find('=') == std::string::npos, "a path named holds no '='");
  Check(arguments.find(options.ConfigPath) != std::string::npos, "a path named is argument text");
  return 0;
}
