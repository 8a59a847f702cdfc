/*
 * Expands the paths given to a command into one flat list of files, stopping at the first path it
 * cannot use. A file is taken as it is; a folder adds its own .json files, sorted, without going
 * into subfolders. Trouble is reported through the problem text and not by an exception, and files
 * found before it stay in the list, so the problem has to be looked at before the files are used.
 */
#include "tools/touchrig/RigFileList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace touchrig {
namespace {

namespace fs = std::filesystem;

// Compares the places the paths lead to, with links and dots resolved. weakly_canonical also
// accepts a path that does not exist yet, as a result file may not. If either path cannot be
// resolved, they count as different.
bool SameFile(const fs::path& a, const std::string& b) {
  if (b.empty()) return false;
  std::error_code errorA, errorB;
  const fs::path canonicalA = fs::weakly_canonical(a, errorA);
  const fs::path canonicalB = fs::weakly_canonical(b, errorB);
  return !errorA && !errorB && canonicalA == canonicalB;
}

}  // namespace

RigFileList::RigFileList(const std::vector<std::string>& given, const std::string& avoid) {
  for (const std::string& path : given) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing path may set the error as well, so the type is what picks the message.
    if (status.type() == fs::file_type::not_found || error) {
      problem_ =
          path + ": " +
          (status.type() == fs::file_type::not_found ? "no such file or folder" : error.message());
      return;
    }
    if (!fs::is_directory(status)) {
      // A rig named outright is refused here, while AddFolder quietly passes over the same file in
      // a folder.
      if (SameFile(path, avoid)) {
        problem_ = path + ": is also the result file, which would overwrite it";
        return;
      }
      files_.push_back(path);
      continue;
    }
    const size_t before = files_.size();
    AddFolder(path, avoid);
    if (!problem_.empty()) return;
    // A folder whose only .json file is the result file ends up here too.
    if (files_.size() == before) {
      problem_ = path + ": a folder without rigs (no .json file)";
      return;
    }
  }
}

void RigFileList::AddFolder(const std::string& folder, const std::string& avoid) {
  std::error_code error;
  std::vector<std::string> inFolder;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    // An entry that cannot be looked at is kept: its site then says why it cannot be used.
    std::error_code entryError;
    if (entry->path().extension() != ".json" || entry->is_directory(entryError)) continue;
    if (SameFile(entry->path(), avoid)) continue;
    inFolder.push_back(entry->path().string());
  }
  if (error) {
    problem_ = folder + ": " + error.message();
    return;
  }
  // Directory order is unspecified. Only this folder's files are sorted, so the paths keep the
  // order they were given in.
  std::sort(inFolder.begin(), inFolder.end());
  files_.insert(files_.end(), inFolder.begin(), inFolder.end());
}

bool RigFileList::IsResultFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // With exceptions off, a file that cannot be read or parsed gives a discarded value, which is no
  // object and so no result file.
  const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
  if (!json.is_object()) return false;
  const bool preview = json.contains("config") && json.contains("sites");
  const bool run = json.contains("exit_code") && json.contains("events");
  const bool report = json.contains("summary") && json.contains("sites");
  return preview || run || report;
}

}  // namespace touchrig
