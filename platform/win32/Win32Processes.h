#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace platform {

class Win32Processes : public Processes {
 public:
  // What Open asks for: enough to terminate and wait, or only the limited query right, all that
  // a program needs that reads what runs and must work for a standard user.
  enum class OpenRights { kTerminate, kQueryOnly };

  explicit Win32Processes(OpenRights rights = OpenRights::kTerminate) : rights_(rights) {}

  std::optional<StartedProcess> Start(const std::string& commandLine,
                                      const std::optional<std::string>& currentDirectory,
                                      bool wait) override;
  bool Wait(ProcessHandle process, uint32_t milliseconds) override;
  std::optional<std::vector<ProcessEntry>> Snapshot() override;
  ProcessHandle Open(uint32_t processId) override;
  std::optional<uint32_t> ExitCode(ProcessHandle process) override;
  std::optional<std::string> ImagePath(ProcessHandle process) override;
  void Terminate(ProcessHandle process, uint32_t exitCode) override;
  void Close(ProcessHandle handle) override;

 private:
  OpenRights rights_;
};

}  // namespace platform
