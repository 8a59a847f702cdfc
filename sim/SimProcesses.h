#pragma once

// The process table of the simulated computer. Programs on its disk run in process: the suite's
// own programs on the same computer (ports shared, shell and current directory their own),
// a driver setup changes the registry and ends, a detector runs until it is terminated. A suite
// program started without waiting runs once its starter has ended, or when someone waits for it.
//
// A bare program name is looked for as CreateProcessA does (ProgramSearchFolders), from the
// starter's folder and current directory. The command line names the program as CreateProcessA
// reads it (CommandLineProgram): an unquoted path may hold blanks. Paths are read as Windows reads
// them (WindowsPath), as the disk reads them.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Processes.h"
#include "sim/Clock.h"
#include "sim/ComputerSetup.h"
#include "sim/EventLog.h"
#include "sim/ProgramSetup.h"
#include "sim/SimFiles.h"
#include "sim/SimRegistry.h"
#include "sim/SimShell.h"

namespace sim {

class SimProcesses : public platform::Processes {
 public:
  using Kind = ProgramSetup::Kind;
  // Runs one of the suite's programs to its end on `platform`; returns its exit code.
  using SuiteRunner = std::function<int(Kind, platform::Platform&)>;

  static constexpr const char* kServiceKey =
      "SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen";

  struct Process {
    enum class State { kPending, kRunning, kEnded };
    uint32_t id = 0;
    std::string path;   // the executable
    std::string image;  // its file name
    ProgramSetup program;
    std::string command_line;
    std::string cwd;
    State state = State::kRunning;
    uint32_t exit_code = platform::kStillActive;
  };

  SimProcesses(Clock& clock, EventLog& events, SimFiles& disk, SimRegistry& registry,
               const ComputerSetup& setup);

  // The computer's ports, which the suite's programs share, and its main program's shell.
  void Attach(platform::Platform& platform, SimShell& mainShell);
  void SetSuiteRunner(SuiteRunner runner) { runner_ = std::move(runner); }

  std::optional<platform::StartedProcess> Start(const std::string& commandLine,
                                                const std::optional<std::string>& currentDirectory,
                                                bool wait) override;
  bool Wait(platform::ProcessHandle process, uint32_t milliseconds) override;
  std::optional<std::vector<platform::ProcessEntry>> Snapshot() override;
  platform::ProcessHandle Open(uint32_t processId) override;
  std::optional<uint32_t> ExitCode(platform::ProcessHandle process) override;
  std::optional<std::string> ImagePath(platform::ProcessHandle process) override;
  void Terminate(platform::ProcessHandle process, uint32_t exitCode) override;
  void Close(platform::ProcessHandle handle) override;

  // Runs the main program from `modulePath` with the main shell and the disk's current directory,
  // then every suite program still waiting to run. Returns the main program's exit code.
  int RunMain(const std::string& modulePath, Kind kind);

  // For tests.
  const std::deque<Process>& All() const { return processes_; }
  std::vector<std::string> RunningImages() const;
  size_t OpenHandles() const { return handles_.size(); }
  void RefuseOpen(uint32_t processId) { refused_.insert(processId); }

 private:
  std::optional<std::string> Locate(const std::string& commandLine) const;
  // The file a name (".exe" added where it had no extension) stands for, searched for where
  // CreateProcessA searches. Any file ends the search, a program or not.
  std::optional<std::string> Find(const std::string& name) const;
  bool IsFile(const std::string& path) const;
  // The path as the program table files it: full, as Windows reads it, in upper case.
  std::string Key(const std::string& path) const;
  const ProgramSetup* ProgramAt(const std::string& path) const;
  Process& Add(const std::string& path, const ProgramSetup& program, Process::State state);
  platform::ProcessHandle NewHandle(uint32_t processId);
  Process* ByHandle(platform::ProcessHandle handle);
  void Execute(Process& process);
  void Execute(Process& process, platform::Shell& shell);
  void StartFailed(const std::string& commandLine, const std::string& cwd, bool wait);
  void RunSetup(Process& process);
  void End(Process& process, uint32_t exitCode);
  void RunPending();

  Clock& clock_;
  EventLog& events_;
  SimFiles& disk_;
  SimRegistry& registry_;
  std::optional<std::string> programFiles_;
  std::string windowsFolder_;
  std::vector<std::string> searchPath_;
  bool snapshotFails_;
  std::map<std::string, std::pair<std::string, ProgramSetup>> programs_;  // by upper path
  platform::Platform* base_ = nullptr;
  SimShell* mainShell_ = nullptr;
  SuiteRunner runner_;
  std::deque<Process> processes_;
  std::vector<std::string> starters_;  // module paths of the programs running now, innermost last
  std::map<platform::ProcessHandle, uint32_t> handles_;
  std::set<uint32_t> refused_;
  uint32_t nextId_ = 100;
  platform::ProcessHandle nextHandle_ = 0x100;
};

}  // namespace sim
