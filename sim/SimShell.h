/*
 * Answers a program's questions about its surroundings from values given at construction or
 * through the setters, and leaves the current directory to the disk. Shells attached to the same
 * disk therefore share one current directory: a change through one is seen by the others.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Shell.h"

namespace sim {

class SimFiles;

// The shell facts of one program on the simulated computer. The current directory is the disk's,
// so that relative file paths follow it.
class SimShell : public platform::Shell {
 public:
  // The disk may be left out and attached later; until then the current directory reads as empty
  // and cannot be set. The search path starts empty and comes only from SetSearchPath.
  SimShell(std::optional<std::string> programFiles, std::string windowsFolder,
           std::string argumentText, SimFiles* disk = nullptr, std::string modulePath = {})
      : programFiles_(std::move(programFiles)),
        windowsFolder_(std::move(windowsFolder)),
        argumentText_(std::move(argumentText)),
        disk_(disk),
        modulePath_(std::move(modulePath)) {}

  std::optional<std::string> ProgramFilesFolder() override { return programFiles_; }
  std::string ArgumentText() override { return argumentText_; }
  std::optional<std::string> WindowsFolder() override { return windowsFolder_; }
  std::string ModulePath() override { return modulePath_; }
  std::string CurrentDirectory() override;
  bool SetCurrentDirectory(const std::string& folder) override;
  std::vector<std::string> SearchPathFolders() override { return searchPath_; }

  void SetArgumentText(std::string text) { argumentText_ = std::move(text); }
  void SetModulePath(std::string path) { modulePath_ = std::move(path); }
  void AttachDisk(SimFiles* disk) { disk_ = disk; }
  void SetSearchPath(std::vector<std::string> folders) { searchPath_ = std::move(folders); }

 private:
  std::optional<std::string> programFiles_;
  std::string windowsFolder_;
  std::string argumentText_;
  // Not owned: the disk must outlive the shell or be detached with a null pointer.
  SimFiles* disk_;
  std::string modulePath_;
  std::vector<std::string> searchPath_;
};

}  // namespace sim
