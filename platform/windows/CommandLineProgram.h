#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The program a command line names, found as CreateProcessA finds it when given no application
// name.
struct CommandLineProgram {
  std::string path;       // the file, as `find` named it
  std::string arguments;  // what follows the program's name, the white space before it skipped

  // A quoted name is the program: up to the closing quote. An unquoted one may hold blanks: each
  // text that ends at a blank is tried in turn, shortest first, then the whole line, and the
  // first that `find` resolves is the program. ".exe" is added to a name without an extension
  // before `find` sees it. `find` gives the file a name stands for, or nothing when there is
  // none; nothing found is nothing.
  using Finder = std::function<std::optional<std::string>(const std::string& name)>;
  static std::optional<CommandLineProgram> Find(const std::string& commandLine, const Finder& find);
};

}  // namespace platform
