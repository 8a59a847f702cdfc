#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Processes.h"
#include "platform/Ui.h"

namespace installer {

// Kestrum's hold on one process: one it started, or one it found running by its file name. It
// owns the handles and closes them when it goes; it never waits for nor ends the process then.
class ProcessControl {
 public:
  static constexpr const char* kEnumerationError = "Error opening process enumeration...";

  // Holds what a start gave, or nothing when the start failed.
  ProcessControl(platform::Processes& processes, std::optional<platform::StartedProcess> started)
      : processes_(processes), process_(started.value_or(platform::StartedProcess{})) {}
  ~ProcessControl();
  ProcessControl(ProcessControl&& other) noexcept;
  ProcessControl(const ProcessControl&) = delete;
  ProcessControl& operator=(const ProcessControl&) = delete;
  ProcessControl& operator=(ProcessControl&&) = delete;

  // Starts the command line as it stands; with `wait`, returns once the program has ended.
  static ProcessControl Start(platform::Processes& processes, const std::string& commandLine,
                              const std::optional<std::string>& currentDirectory, bool wait);
  // The last running process of that file name in the platform's list, letters compared
  // regardless of case. When the list cannot be read, says so in a message box and holds nothing.
  static ProcessControl FindByName(platform::Processes& processes, ui::Ui& ui,
                                   const std::string& imageName);

  bool HoldsProcess() const { return process_.process != platform::kNoProcess; }
  bool IsRunning() const;
  // Asks the platform to end the process with exit code 0.
  void Terminate();
  // True when the process has ended within `milliseconds`.
  bool WaitForEnd(uint32_t milliseconds);

 private:
  platform::Processes& processes_;
  platform::StartedProcess process_;
};

}  // namespace installer
