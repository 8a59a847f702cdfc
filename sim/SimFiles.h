#pragma once

// The simulated disk: Windows paths mapped onto a host folder, one subfolder per drive letter
// ("C:\Program Files\X\Y.TXT" -> <root>/C/Program Files/X/Y.TXT). Paths are read as Windows
// reads them (WindowsPath), so ".." stops at a drive's root and nothing reaches outside the root.
// Names match case-insensitively against what exists, as on Windows; new names keep the case
// they are given. Shares, device names and streams name nothing.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace sim {

class SimFiles : public platform::Files {
 public:
  // The root must exist; drive C always exists on it.
  explicit SimFiles(std::filesystem::path root);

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
  // The host path a Windows path maps to; nullopt when it is refused.
  std::optional<std::filesystem::path> HostPath(const std::string& path) const;

 private:
  std::optional<std::vector<std::string>> Components(const std::string& path) const;
  bool IsLocked(const std::filesystem::path& host) const;

  std::filesystem::path root_;
  std::string currentDirectory_ = "C:\\";
  std::set<std::filesystem::path> locked_;
};

}  // namespace sim
