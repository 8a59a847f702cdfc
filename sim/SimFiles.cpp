#include "sim/SimFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/windows/WindowsPath.h"
#include "sim/SimInputFile.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

bool SameName(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

// The entry of `folder` whose name matches `name` regardless of case, else `name` itself.
fs::path MatchEntry(const fs::path& folder, const std::string& name) {
  std::error_code error;
  if (fs::is_directory(folder, error)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      if (SameName(entry.path().filename().string(), name)) return entry.path();
    }
  }
  return folder / name;
}

}  // namespace

SimFiles::SimFiles(fs::path root) : root_(std::move(root)) {
  std::error_code error;
  fs::create_directories(MatchEntry(root_, "C"), error);
}

std::optional<std::vector<std::string>> SimFiles::Components(const std::string& path) const {
  const std::optional<std::string> full = platform::WindowsPath::Full(path, currentDirectory_);
  if (!full) return std::nullopt;
  std::vector<std::string> components = {Upper(full->substr(0, 1))};
  std::istringstream parts(full->substr(3));
  std::string part;
  while (std::getline(parts, part, '\\')) {
    std::optional<std::string> name = platform::WindowsPath::StoredName(part);
    if (!name) return std::nullopt;
    components.push_back(std::move(*name));
  }
  return components;
}

std::optional<fs::path> SimFiles::HostPath(const std::string& path) const {
  std::optional<std::vector<std::string>> components = Components(path);
  if (!components) return std::nullopt;
  fs::path host = root_;
  for (const std::string& component : *components) host = MatchEntry(host, component);
  return host;
}

bool SimFiles::IsLocked(const fs::path& host) const { return locked_.contains(host); }

void SimFiles::SetLocked(const std::string& path, bool locked) {
  std::optional<fs::path> host = HostPath(path);
  if (!host) return;
  if (locked) {
    locked_.insert(*host);
  } else {
    locked_.erase(*host);
  }
}

std::unique_ptr<platform::InputFile> SimFiles::OpenForReading(const std::string& path) {
  std::optional<fs::path> host = HostPath(path);
  std::error_code error;
  if (!host || !fs::is_regular_file(*host, error) || IsLocked(*host)) return nullptr;
  auto file = std::make_unique<SimInputFile>(*host);
  if (!file->IsOpen()) return nullptr;
  return file;
}

bool SimFiles::CreateEmpty(const std::string& path) {
  std::optional<fs::path> host = HostPath(path);
  std::error_code error;
  if (!host || IsLocked(*host) || fs::is_directory(*host, error)) return false;
  // Like CreateFile, this makes no folders.
  if (!fs::is_directory(host->parent_path(), error)) return false;
  std::ofstream file(*host, std::ios::binary | std::ios::trunc);
  return file.is_open();
}

bool SimFiles::Remove(const std::string& path) {
  std::optional<fs::path> host = HostPath(path);
  std::error_code error;
  if (!host || IsLocked(*host) || !fs::is_regular_file(*host, error)) return false;
  return fs::remove(*host, error);
}

bool SimFiles::WriteFile(const std::string& path, const std::string& content) {
  std::optional<fs::path> host = HostPath(path);
  std::error_code error;
  if (!host || fs::is_directory(*host, error)) return false;
  fs::create_directories(host->parent_path(), error);
  std::ofstream file(*host, std::ios::binary | std::ios::trunc);
  file << content;
  return static_cast<bool>(file);
}

std::optional<std::string> SimFiles::ReadFile(const std::string& path) const {
  std::optional<fs::path> host = HostPath(path);
  std::error_code error;
  if (!host || !fs::is_regular_file(*host, error)) return std::nullopt;
  std::ifstream file(*host, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> SimFiles::ListFiles() const {
  std::vector<std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const fs::path relative = fs::relative(it->path(), root_, error);
    std::string windows;
    for (const fs::path& part : relative) {
      windows += windows.empty() ? part.string() + ":" : "\\" + part.string();
    }
    files.push_back(windows);
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool SimFiles::Exists(const std::string& path) const {
  std::optional<fs::path> host = HostPath(path);
  std::error_code error;
  return host && fs::exists(*host, error);
}

bool SimFiles::IsFolder(const std::string& path) const {
  std::optional<fs::path> host = HostPath(path);
  std::error_code error;
  return host && fs::is_directory(*host, error);
}

}  // namespace sim
