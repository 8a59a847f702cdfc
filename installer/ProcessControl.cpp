/*
 * Wraps process handles so that each is closed exactly once, whether it came from a start or from
 * a search by name. An empty hold stands for every failure, and the queries answer false on it, so
 * callers need no separate error path. InstallerApp relies on this when it repeats Terminate and
 * WaitForEnd while IsRunning holds.
 */
#include "installer/ProcessControl.h"

#include <utility>

#include "common/TextCase.h"

namespace installer {
ProcessControl::~ProcessControl() {
  if (process_.process != platform::kNoProcess) processes_.Close(process_.process);
  if (process_.thread != platform::kNoProcess) processes_.Close(process_.thread);
}

// Emptying the source keeps its destructor from closing handles that now belong to this object.
ProcessControl::ProcessControl(ProcessControl&& other) noexcept
    : processes_(other.processes_),
      process_(std::exchange(other.process_, platform::StartedProcess{})) {}

ProcessControl ProcessControl::Start(platform::Processes& processes, const std::string& commandLine,
                                     const std::optional<std::string>& currentDirectory,
                                     bool wait) {
  return ProcessControl(processes, processes.Start(commandLine, currentDirectory, wait));
}

ProcessControl ProcessControl::FindByName(platform::Processes& processes, ui::Ui& ui,
                                          const std::string& imageName) {
  ProcessControl found(processes, std::nullopt);
  const auto list = processes.Snapshot();
  if (!list) {
    ui.ShowMessageBox(ui::kNoWindow, kEnumerationError, "", ui::MessageBoxStyle{});
    return found;
  }
  for (const platform::ProcessEntry& entry : *list) {
    if (!common::EqualIgnoringAsciiCase(entry.image, imageName)) continue;
    // A later match replaces an earlier one, also when it cannot be opened.
    if (found.HoldsProcess()) processes.Close(found.process_.process);
    // Only the process handle is filled in; a process found by name has no thread handle to close.
    found.process_.process = processes.Open(entry.process_id);
  }
  return found;
}

bool ProcessControl::IsRunning() const {
  if (!HoldsProcess()) return false;
  // An exit code that cannot be read compares unequal, so such a process counts as not running.
  return processes_.ExitCode(process_.process) == std::optional<uint32_t>(platform::kStillActive);
}

void ProcessControl::Terminate() {
  if (HoldsProcess()) processes_.Terminate(process_.process, 0);
}

bool ProcessControl::WaitForEnd(uint32_t milliseconds) {
  // False means either that the time ran out or that nothing is held; IsRunning tells the two
  // apart.
  return HoldsProcess() && processes_.Wait(process_.process, milliseconds);
}

}  // namespace installer
