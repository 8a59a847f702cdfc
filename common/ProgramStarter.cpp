/*
 * Tries the folders in the order given and returns the first process that starts, so the order of
 * `folders` is the order of preference.
 */
#include "common/ProgramStarter.h"

#include <algorithm>

#include "common/PathBuffer.h"

namespace common {

std::optional<platform::StartedProcess> ProgramStarter::Start(
    const std::vector<std::string>& folders, const std::string& fileName,
    const std::optional<std::string>& arguments, const std::optional<std::string>& currentDirectory,
    bool wait) const {
  for (auto folder = folders.begin(); folder != folders.end(); ++folder) {
    // Searches only the folders before this one: in {A, B, A} the second A is skipped, as it has
    // already failed.
    if (folder->empty() || std::find(folders.begin(), folder, *folder) != folder) continue;
    std::string commandLine = QuotedPath(*folder, fileName);
    if (arguments) commandLine += " " + *arguments;
    if (auto started = processes_.Start(commandLine, currentDirectory, wait)) return started;
  }
  return std::nullopt;
}

}  // namespace common
