#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using ProcessHandle = std::uintptr_t;
inline constexpr ProcessHandle kNoProcess = 0;

// The exit code the platform reports for a process that has not ended.
inline constexpr uint32_t kStillActive = 259;

// Waiting without a time-out.
inline constexpr uint32_t kWaitForever = 0xFFFFFFFF;

struct StartedProcess {
  ProcessHandle process = kNoProcess;
  ProcessHandle thread = kNoProcess;
  uint32_t process_id = 0;
  uint32_t thread_id = 0;
};

// One line of the platform's process list.
struct ProcessEntry {
  uint32_t process_id = 0;
  std::string image;  // the executable's file name alone ("Quorix.exe")
};

// The platform's processes. Handles are the caller's to close.
class Processes {
 public:
  virtual ~Processes() = default;

  // Starts the program the command line names (its first token, quoted when it holds blanks),
  // with the caller's environment and `currentDirectory`, or the caller's own when none is given.
  // A bare file name is looked for the platform's way: the caller's own folder, its current
  // directory, the system folders, the search path. With `wait`, returns once it has ended.
  // Nothing when it cannot be started.
  virtual std::optional<StartedProcess> Start(const std::string& commandLine,
                                              const std::optional<std::string>& currentDirectory,
                                              bool wait) = 0;
  // True when the process has ended within `milliseconds` (kWaitForever: no time-out).
  virtual bool Wait(ProcessHandle process, uint32_t milliseconds) = 0;
  // Every running process, in the platform's order; nothing when the list cannot be read.
  virtual std::optional<std::vector<ProcessEntry>> Snapshot() = 0;
  // A handle that may query and terminate the process; kNoProcess when it cannot be opened.
  virtual ProcessHandle Open(uint32_t processId) = 0;
  // The exit code, kStillActive while it runs; nothing when it cannot be asked.
  virtual std::optional<uint32_t> ExitCode(ProcessHandle process) = 0;
  // The full path of the process's executable; nothing when it cannot be asked.
  virtual std::optional<std::string> ImagePath(ProcessHandle process) = 0;
  // Asks the platform to end the process; it may still run for a moment after this returns.
  virtual void Terminate(ProcessHandle process, uint32_t exitCode) = 0;
  virtual void Close(ProcessHandle handle) = 0;
};

}  // namespace platform
