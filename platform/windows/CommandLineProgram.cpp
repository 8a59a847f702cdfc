/*
 * Turns a command line into candidate program names and asks the caller's `find` about them until
 * one resolves. A candidate is a pair of offsets, so the name and the argument text are both cut
 * from the same unchanged line. The first resolved name wins, and the text after it becomes the
 * arguments.
 */
#include "platform/windows/CommandLineProgram.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/windows/SplitArgumentText.h"

namespace platform {
namespace {

std::string WithExtension(std::string name) {
  const size_t slash = name.find_last_of("\\/");
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  // The search begins after the last separator, so a dot in a folder does not count:
  // "C:\v1.2\tool" still becomes "C:\v1.2\tool.exe".
  if (name.find('.', base) == std::string::npos) name += ".exe";
  return name;
}

std::string SkipSpace(const std::string& text, size_t from) {
  while (from < text.size() && IsCommandLineSpace(text[from])) ++from;
  return text.substr(from);
}

}  // namespace

std::optional<CommandLineProgram> CommandLineProgram::Find(const std::string& commandLine,
                                                           const Finder& find) {
  // Each candidate: the name's end in the line, and where the arguments start.
  std::vector<std::pair<size_t, size_t>> ends;
  size_t start = 0;
  if (commandLine.starts_with('"')) {
    start = 1;
    const size_t close = commandLine.find('"', 1);
    // Without a closing quote the rest of the line is the name, and no arguments remain.
    ends.emplace_back(close == std::string::npos ? commandLine.size() : close,
                      close == std::string::npos ? commandLine.size() : close + 1);
  } else {
    for (size_t at = 1; at <= commandLine.size(); ++at) {
      const bool wordEnds = at == commandLine.size() || IsCommandLineSpace(commandLine[at]);
      // A run of blanks gives one candidate, ending at its first blank: "a  b" (two blanks) yields
      // the ends 1 and 4.
      if (wordEnds && !IsCommandLineSpace(commandLine[at - 1])) ends.emplace_back(at, at);
    }
  }
  for (const auto& [end, rest] : ends) {
    // An empty quoted name or a lone quote has end 1, equal to `start`, and is not offered to
    // `find`.
    if (end <= start) continue;
    const std::optional<std::string> path =
        find(WithExtension(commandLine.substr(start, end - start)));
    if (path) return CommandLineProgram{*path, SkipSpace(commandLine, rest)};
  }
  return std::nullopt;
}

}  // namespace platform
