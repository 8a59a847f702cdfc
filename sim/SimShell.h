#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/Shell.h"

namespace sim {

// The shell facts of the simulated computer, fixed when it is set up.
class SimShell : public platform::Shell {
 public:
  SimShell(std::optional<std::string> programFiles, std::string windowsFolder,
           std::string argumentText)
      : programFiles_(std::move(programFiles)),
        windowsFolder_(std::move(windowsFolder)),
        argumentText_(std::move(argumentText)) {}

  std::optional<std::string> ProgramFilesFolder() override { return programFiles_; }
  std::string ArgumentText() override { return argumentText_; }

  const std::string& WindowsFolder() const { return windowsFolder_; }
  void SetArgumentText(std::string text) { argumentText_ = std::move(text); }

 private:
  std::optional<std::string> programFiles_;
  std::string windowsFolder_;
  std::string argumentText_;
};

}  // namespace sim
