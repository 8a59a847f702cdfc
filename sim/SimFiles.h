#pragma once

// The simulated disk, held in memory. Paths are read as Windows reads them (WindowsPath), so ".."
// stops at a drive's root. Names match case-insensitively against what exists, as on Windows; new
// names keep the case they are given. Shares, device names and streams name nothing.
// Given a host folder, the disk also puts every file it holds there, one subfolder per drive
// letter ("C:\Program Files\X\Y.TXT" -> <root>/C/Program Files/X/Y.TXT), for whoever must see
// them from outside; it never reads them back.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace sim {

class SimFiles : public platform::Files {
 public:
  // Drive C always exists. A host folder given must exist; none: the disk is in memory only.
  explicit SimFiles(std::filesystem::path root = {});

  std::unique_ptr<platform::InputFile> OpenForReading(const std::string& path) override;
  bool CreateEmpty(const std::string& path) override;
  bool Remove(const std::string& path) override;

  // Relative and drive-relative paths and paths starting with one backslash are taken from here.
  void SetCurrentDirectory(const std::string& path) { currentDirectory_ = path; }
  const std::string& CurrentDirectory() const { return currentDirectory_; }
  // A locked file cannot be opened, created or removed (another program holds it).
  void SetLocked(const std::string& path, bool locked);

  // For setting up and inspecting the disk. WriteFile creates missing folders.
  bool WriteFile(const std::string& path, const std::string& content);
  std::optional<std::string> ReadFile(const std::string& path) const;
  std::vector<std::string> ListFiles() const;  // every file as a Windows path, sorted
  bool Exists(const std::string& path) const;  // a file or a folder
  bool IsFolder(const std::string& path) const;
  // The host path a Windows path is put at; nullopt when it is refused or there is no host folder.
  std::optional<std::filesystem::path> HostPath(const std::string& path) const;

 private:
  struct Entry {
    std::string shown;                     // the full Windows path in the case it was created
    std::shared_ptr<std::string> content;  // null for a folder
  };
  // A path as the disk knows it: its key (upper case, "C\PROGRAM FILES\X") and its Windows path
  // in the case of the entries that exist.
  struct Resolved {
    std::string key;
    std::string shown;
  };

  std::optional<Resolved> Resolve(const std::string& path) const;
  const Entry* Find(const std::string& key) const;
  Entry* Find(const std::string& key);
  // The folders on the way to `shown`, created where missing; false when a file is in the way.
  bool MakeFolders(const Resolved& resolved);
  std::filesystem::path OnHost(const std::string& shown) const;
  // Puts the file's content on the host folder (none: removes it); true without a host folder.
  bool Mirror(const std::string& shown, const std::string* content) const;

  std::filesystem::path root_;  // empty: the disk is in memory only
  std::string currentDirectory_ = "C:\\";
  std::map<std::string, Entry> entries_;  // by key
  std::set<std::string> locked_;          // keys
};

}  // namespace sim
