/*
 * Keeps files and folders in one map whose keys are upper-case paths without the drive's colon; an
 * entry with null content is a folder. The public methods that take a disk path first pass it
 * through Resolve, which gives the key for lookups and the spelling to show, then work on the
 * entry found. Changes go to the host folder through Mirror before the map is touched, so a
 * failure there leaves the file's entry as it was. Apart from drives, an entry's parent folder is
 * in the map too.
 */
#include "sim/SimFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/windows/WindowsPath.h"
#include "sim/MemoryInputFile.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

// Works byte by byte, which keeps the length; MakeFolders counts on that. The lambda takes
// unsigned char because toupper is undefined for negative values.
std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// The key of the folder holding `key`'s entry; empty for a drive.
std::string ParentKey(const std::string& key) {
  const size_t separator = key.rfind('\\');
  return separator == std::string::npos ? std::string() : key.substr(0, separator);
}

}  // namespace

SimFiles::SimFiles(fs::path root) : root_(std::move(root)) {
  // The drive is stored without a trailing backslash, so that names can be appended to it as to
  // any other folder.
  entries_["C"] = Entry{"C:", nullptr};
  std::error_code error;
  if (!root_.empty()) fs::create_directories(root_ / "C", error);
}

// Builds key and shown path together, one name at a time. If the folder "C:\Data" exists,
// "c:\DATA\New.txt" gives the key "C\DATA\NEW.TXT" and the shown path "C:\Data\New.txt". The path
// need not exist; nullopt means that the path or one of its names is refused.
std::optional<SimFiles::Resolved> SimFiles::Resolve(const std::string& path) const {
  const std::optional<std::string> full = platform::WindowsPath::Full(path, currentDirectory_);
  if (!full) return std::nullopt;
  Resolved resolved{Upper(full->substr(0, 1)), {}};
  resolved.shown = resolved.key + ":";
  const std::string_view rest = std::string_view(*full).substr(3);
  for (size_t start = 0; start < rest.size();) {
    const size_t end = std::min(rest.find('\\', start), rest.size());
    const std::optional<std::string> name =
        platform::WindowsPath::StoredName(std::string(rest.substr(start, end - start)));
    if (!name) return std::nullopt;
    resolved.key += "\\" + Upper(*name);
    const Entry* entry = Find(resolved.key);
    // An existing entry replaces the whole path so far by its stored spelling; a new name is
    // appended as given.
    resolved.shown = entry ? entry->shown : resolved.shown + "\\" + *name;
    start = end + 1;
  }
  return resolved;
}

const SimFiles::Entry* SimFiles::Find(const std::string& key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

SimFiles::Entry* SimFiles::Find(const std::string& key) {
  return const_cast<Entry*>(std::as_const(*this).Find(key));
}

// Stops at the last separator, so the final name is not created. For the key "C\A\B.TXT" the
// separators are at 1 and 3, which gives the folders "C:" and "C:\A" from the shown path. A
// missing drive is created in the same way.
bool SimFiles::MakeFolders(const Resolved& resolved) {
  // Upper case keeps a name's length, so a folder's path is `shown` up to its key's end, and
  // the drive's colon.
  for (size_t at = resolved.key.find('\\'); at != std::string::npos;
       at = resolved.key.find('\\', at + 1)) {
    const std::string key = resolved.key.substr(0, at);
    const Entry* entry = Find(key);
    if (entry && entry->content) return false;
    if (!entry) entries_[key] = Entry{resolved.shown.substr(0, at + 1), nullptr};
  }
  return true;
}

fs::path SimFiles::OnHost(const std::string& shown) const {
  fs::path host = root_ / shown.substr(0, 1);
  // Starts behind the drive letter, colon and backslash, as the letter alone is already the first
  // subfolder.
  for (size_t start = 3; start < shown.size();) {
    const size_t end = std::min(shown.find('\\', start), shown.size());
    host /= shown.substr(start, end - start);
    start = end + 1;
  }
  return host;
}

bool SimFiles::Mirror(const std::string& shown, const std::string* content) const {
  if (root_.empty()) return true;
  const fs::path host = OnHost(shown);
  std::error_code error;
  // Gives false also when the host has no such file; Remove then fails and keeps its entry.
  if (!content) return fs::remove(host, error);
  fs::create_directories(host.parent_path(), error);
  std::ofstream file(host, std::ios::binary | std::ios::trunc);
  file << *content;
  return static_cast<bool>(file);
}

std::optional<fs::path> SimFiles::HostPath(const std::string& path) const {
  const std::optional<Resolved> resolved = Resolve(path);
  if (!resolved || root_.empty()) return std::nullopt;
  return OnHost(resolved->shown);
}

// Locks go by key, so the case of the path does not matter and a file can be locked before it
// exists. WriteFile and ReadFile pay no heed to locks, so a test can still set up and inspect a
// locked file.
void SimFiles::SetLocked(const std::string& path, bool locked) {
  const std::optional<Resolved> resolved = Resolve(path);
  if (!resolved) return;
  if (locked) {
    locked_.insert(resolved->key);
  } else {
    locked_.erase(resolved->key);
  }
}

std::unique_ptr<platform::InputFile> SimFiles::OpenForReading(const std::string& path) {
  const std::optional<Resolved> resolved = Resolve(path);
  const Entry* entry = resolved ? Find(resolved->key) : nullptr;
  if (!entry || !entry->content || locked_.contains(resolved->key)) return nullptr;
  return std::make_unique<MemoryInputFile>(entry->content);
}

bool SimFiles::CreateEmpty(const std::string& path) {
  const std::optional<Resolved> resolved = Resolve(path);
  if (!resolved || locked_.contains(resolved->key)) return false;
  Entry* entry = Find(resolved->key);
  // A folder of that name is in the way.
  if (entry && !entry->content) return false;
  // Like CreateFile, this makes no folders.
  const Entry* folder = Find(ParentKey(resolved->key));
  const std::string empty;
  // On a drive that is not in the map the parent is not found either, so creation fails there,
  // whereas WriteFile would add the drive.
  if (!folder || folder->content || !Mirror(resolved->shown, &empty)) return false;
  if (entry) {
    entry->content->clear();
  } else {
    entries_[resolved->key] = Entry{resolved->shown, std::make_shared<std::string>()};
  }
  return true;
}

bool SimFiles::Remove(const std::string& path) {
  const std::optional<Resolved> resolved = Resolve(path);
  if (!resolved || locked_.contains(resolved->key)) return false;
  const Entry* entry = Find(resolved->key);
  if (!entry || !entry->content || !Mirror(resolved->shown, nullptr)) return false;
  entries_.erase(resolved->key);
  return true;
}

bool SimFiles::WriteFile(const std::string& path, const std::string& content) {
  const std::optional<Resolved> resolved = Resolve(path);
  if (!resolved) return false;
  Entry* entry = Find(resolved->key);
  // The entry pointer stays valid while MakeFolders inserts, because a std::map does not move its
  // elements.
  if ((entry && !entry->content) || !MakeFolders(*resolved) || !Mirror(resolved->shown, &content)) {
    return false;
  }
  if (entry) {
    *entry->content = content;
  } else {
    entries_[resolved->key] = Entry{resolved->shown, std::make_shared<std::string>(content)};
  }
  return true;
}

std::optional<std::string> SimFiles::ReadFile(const std::string& path) const {
  const std::optional<Resolved> resolved = Resolve(path);
  const Entry* entry = resolved ? Find(resolved->key) : nullptr;
  if (!entry || !entry->content) return std::nullopt;
  return *entry->content;
}

std::vector<std::string> SimFiles::ListFiles() const {
  std::vector<std::string> files;
  for (const auto& [key, entry] : entries_) {
    if (entry.content) files.push_back(entry.shown);
  }
  // The map is ordered by upper-case key, which differs from the order of the shown paths: "C:\B"
  // sorts before "C:\a" here, but after it in the map.
  std::sort(files.begin(), files.end());
  return files;
}

bool SimFiles::Exists(const std::string& path) const {
  const std::optional<Resolved> resolved = Resolve(path);
  return resolved && Find(resolved->key);
}

bool SimFiles::IsFolder(const std::string& path) const {
  const std::optional<Resolved> resolved = Resolve(path);
  const Entry* entry = resolved ? Find(resolved->key) : nullptr;
  return entry && !entry->content;
}

}  // namespace sim
