/*
 * Simulates processes by running programs as nested calls. Start finds the program for a command
 * line and adds a process; suite programs stay pending until a Wait without a time-out or
 * RunPending executes them to their end within that call. Ended processes stay in the list, and
 * handles map to process ids, so an exit code can still be asked for later. Clock, disk, registry
 * and event log are shared with the rest of the simulation, and Attach must come before any suite
 * program is executed.
 */
#include "sim/SimProcesses.h"

#include <algorithm>

#include "common/PathBuffer.h"
#include "common/TextCase.h"
#include "platform/windows/CommandLineProgram.h"
#include "platform/windows/ProgramSearchFolders.h"
#include "platform/windows/SplitArgumentText.h"
#include "platform/windows/WindowsPath.h"
#include "sim/Stalled.h"

namespace sim {
namespace {

// Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
// returned.
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// Restores the disk's current directory when a program run ends, however it ends.
class CurrentDirectoryScope {
 public:
  CurrentDirectoryScope(SimFiles& disk, const std::string& directory)
      : disk_(disk), saved_(disk.CurrentDirectory()) {
    disk_.SetCurrentDirectory(directory);
  }
  ~CurrentDirectoryScope() { disk_.SetCurrentDirectory(saved_); }
  CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
  CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

 private:
  SimFiles& disk_;
  // A copy, because the disk returns a reference to the string that the new directory overwrites.
  std::string saved_;
};

// Keeps the list of running starters in step with the nesting of runs.
class StarterScope {
 public:
  StarterScope(std::vector<std::string>& starters, const std::string& module)
      : starters_(starters) {
    // The innermost running program is at the back; Find searches its folder for programs named
    // without a path.
    starters_.push_back(module);
  }
  ~StarterScope() { starters_.pop_back(); }
  StarterScope(const StarterScope&) = delete;
  StarterScope& operator=(const StarterScope&) = delete;

 private:
  std::vector<std::string>& starters_;
};

}  // namespace

SimProcesses::SimProcesses(Clock& clock, EventLog& events, SimFiles& disk, SimRegistry& registry,
                           const ComputerSetup& setup)
    : clock_(clock),
      events_(events),
      disk_(disk),
      registry_(registry),
      programFiles_(setup.program_files),
      windowsFolder_(setup.windows_folder),
      searchPath_(setup.search_path),
      snapshotFails_(setup.snapshot_fails) {
  // Must precede the loop over the processes, which looks them up in this table.
  for (const auto& [path, program] : setup.programs) programs_[Key(path)] = {path, program};
  for (const std::string& path : setup.processes) {
    // Whatever it is, it is under way and runs until it is terminated.
    const ProgramSetup* known = ProgramAt(path);
    ProgramSetup running{ProgramSetup::Kind::kDetector};
    // Only a program set up as a detector can carry the flag over; other running processes can be
    // terminated.
    running.unkillable = known && known->kind == Kind::kDetector && known->unkillable;
    Process& process = Add(path, running, Process::State::kRunning);
    process.cwd = common::FolderOf(path);
  }
}

// Keeps pointers only, so both objects must outlive the runs. Execute takes the services of each
// child from the platform, and RunMain takes its arguments from the main shell.
void SimProcesses::Attach(platform::Platform& platform, SimShell& mainShell) {
  base_ = &platform;
  mainShell_ = &mainShell;
}

// Gives the full path in upper case, so different spellings of a path meet in one key. A refused
// path gives an empty key, which ProgramAt treats as unknown.
std::string SimProcesses::Key(const std::string& path) const {
  return common::UpperAscii(
      platform::WindowsPath::Full(path, disk_.CurrentDirectory()).value_or(""));
}

const ProgramSetup* SimProcesses::ProgramAt(const std::string& path) const {
  const std::string key = Key(path);
  if (key.empty()) return nullptr;
  auto found = programs_.find(key);
  return found == programs_.end() ? nullptr : &found->second.second;
}

std::optional<std::string> SimProcesses::Locate(const std::string& commandLine) const {
  const std::optional<platform::CommandLineProgram> program = platform::CommandLineProgram::Find(
      commandLine, [this](const std::string& name) { return Find(name); });
  if (!program) return std::nullopt;
  return program->path;
}

// A name that contains a path is only completed and checked, without any search. A bare name is
// tried in the search folders in turn, and the first file wins even if it is no known program;
// Start then fails instead of looking further.
std::optional<std::string> SimProcesses::Find(const std::string& name) const {
  const std::string current = disk_.CurrentDirectory();
  if (platform::NamesAPath(name)) {
    const std::optional<std::string> path = platform::WindowsPath::Full(name, current);
    return path && IsFile(*path) ? path : std::nullopt;
  }
  const std::optional<std::string> starterFolder =
      starters_.empty() ? std::nullopt : std::optional(common::FolderOf(starters_.back()));
  for (const std::string& folder :
       platform::ProgramSearchFolders(starterFolder, current, windowsFolder_, searchPath_)) {
    const std::string path = common::JoinPath(folder, name);
    if (!IsFile(path)) continue;
    const auto known = programs_.find(Key(path));
    // A known program is reported in the spelling of the setup, not in that of the search folder.
    return known == programs_.end() ? path : known->second.first;
  }
  return std::nullopt;
}

bool SimProcesses::IsFile(const std::string& path) const {
  return disk_.Exists(path) && !disk_.IsFolder(path);
}

// The reference returned stays valid when more processes are added, so callers may fill in the
// command line and directory afterwards.
SimProcesses::Process& SimProcesses::Add(const std::string& path, const ProgramSetup& program,
                                         Process::State state) {
  Process process;
  process.id = nextId_;
  nextId_ += 4;
  process.path = path;
  process.image = FileName(path);
  process.program = program;
  process.state = state;
  processes_.push_back(std::move(process));
  return processes_.back();
}

// Each call gives a new handle, so one process can have several, and closing one leaves the others
// working.
platform::ProcessHandle SimProcesses::NewHandle(uint32_t processId) {
  const platform::ProcessHandle handle = nextHandle_;
  nextHandle_ += 4;
  handles_[handle] = processId;
  return handle;
}

// Finds ended processes as well; null means that the handle is unknown or has been closed.
SimProcesses::Process* SimProcesses::ByHandle(platform::ProcessHandle handle) {
  auto found = handles_.find(handle);
  if (found == handles_.end()) return nullptr;
  for (Process& process : processes_) {
    if (process.id == found->second) return &process;
  }
  return nullptr;
}

std::optional<platform::StartedProcess> SimProcesses::Start(
    const std::string& commandLine, const std::optional<std::string>& currentDirectory, bool wait) {
  const std::optional<std::string> path = Locate(commandLine);
  const ProgramSetup* known = path ? ProgramAt(*path) : nullptr;
  const std::string cwd = currentDirectory.value_or(disk_.CurrentDirectory());
  // A file that is no program does not start; CreateProcessA also fails for a current directory
  // that does not exist.
  if (!known || (currentDirectory && !disk_.IsFolder(*currentDirectory))) {
    StartFailed(commandLine, cwd, wait);
    return std::nullopt;
  }
  const ProgramSetup program = *known;
  Process& process =
      Add(*path, program,
          program.IsSuiteProgram() ? Process::State::kPending : Process::State::kRunning);
  process.command_line = commandLine;
  // Made absolute now, because a pending program may run later, when the disk's current directory
  // is another one. The event below records the directory as it was given.
  process.cwd = platform::WindowsPath::Full(cwd, disk_.CurrentDirectory()).value_or(cwd);
  Event started;
  started.what = "start";
  started.command_line = commandLine;
  started.cwd = cwd;
  started.wait = wait;
  // Recorded before anything runs, so a program's "start" comes before its "exit" in the log.
  events_.Record(std::move(started));

  const uint32_t id = process.id;
  // Idle programs and driver setups are over before Start returns. Other programs outside the
  // suite stay running until they are terminated.
  if (program.kind == Kind::kIdle) End(process, 0);
  if (program.kind == Kind::kDriverSetup) RunSetup(process);
  // Process ids are 4 apart, so id + 2 cannot be the id of another process: after 100 comes 104,
  // and 102 stays free.
  const platform::StartedProcess handles{NewHandle(id), NewHandle(id), id, id + 2};
  // Runs a pending program right here, nested in its starter; for a program that stays running
  // this throws Stalled.
  if (wait) Wait(handles.process, platform::kWaitForever);
  return handles;
}

void SimProcesses::StartFailed(const std::string& commandLine, const std::string& cwd, bool wait) {
  Event failed;
  failed.what = "start_failed";
  failed.command_line = commandLine;
  failed.cwd = cwd;
  failed.wait = wait;
  events_.Record(std::move(failed));
}

void SimProcesses::RunSetup(Process& process) {
  const std::string arguments = platform::SplitArgumentText(process.command_line);
  // The switch is found anywhere in the arguments, but only in upper case. Both branches end with
  // exit code 0, whether or not the service key was touched.
  if (arguments.find("/U") != std::string::npos) {
    if (process.program.uninstall_removes_service) registry_.DeleteTree(kServiceKey);
  } else if (process.program.install_creates_service) {
    registry_.CreateKey(kServiceKey);
  }
  End(process, 0);
}

void SimProcesses::Execute(Process& process) {
  // A started program's own shell: its argument text as the C runtime splits its command line.
  SimShell shell(programFiles_, windowsFolder_, platform::SplitArgumentText(process.command_line),
                 &disk_, process.path);
  shell.SetSearchPath(searchPath_);
  Execute(process, shell);
}

void SimProcesses::Execute(Process& process, platform::Shell& shell) {
  // Set before the run, so that a RunPending or Wait reached from inside it does not execute the
  // same process again.
  process.state = Process::State::kRunning;
  int exitCode = 0;
  {
    // The inner block puts the directory and the list of starters back before the end of the
    // process is recorded.
    CurrentDirectoryScope directory(disk_, process.cwd);
    StarterScope starter(starters_, process.path);
    // The child shares all services with its starter except the shell, which holds its own
    // arguments.
    platform::Platform child{base_->driver, base_->desktop,  base_->ui,       base_->files,
                             shell,         base_->monitors, base_->registry, base_->processes};
    // Without a runner the program does nothing and succeeds.
    exitCode = runner_ ? runner_(process.program.kind, child) : 0;
  }
  // A deque keeps its elements in place while the run adds processes. A program terminated
  // during its run keeps the exit code it was given.
  if (process.state != Process::State::kEnded) End(process, static_cast<uint32_t>(exitCode));
}

void SimProcesses::End(Process& process, uint32_t exitCode) {
  process.state = Process::State::kEnded;
  process.exit_code = exitCode;
  Event ended;
  ended.what = "exit";
  ended.image = process.image;
  ended.result = exitCode;
  events_.Record(std::move(ended));
}

void SimProcesses::RunPending() {
  for (;;) {
    // Searches from the front again after each run, because a run can add processes, and can
    // execute or terminate pending ones. The oldest pending process goes first.
    auto pending = std::find_if(processes_.begin(), processes_.end(), [](const Process& p) {
      return p.state == Process::State::kPending;
    });
    if (pending == processes_.end()) return;
    Execute(*pending);
  }
}

int SimProcesses::RunMain(const std::string& modulePath, Kind kind) {
  // The main program needs a file on the disk like any other, so that it can be found there; an
  // existing one is left alone.
  if (!disk_.Exists(modulePath)) disk_.WriteFile(modulePath, "simulated program\r\n");
  ProgramSetup program;
  program.kind = kind;
  // The quotes keep a module path with spaces together as the first argument.
  const std::string commandLine = "\"" + modulePath + "\" " + mainShell_->ArgumentText();
  Process& main = Add(modulePath, program, Process::State::kPending);
  main.command_line = commandLine;
  main.cwd = disk_.CurrentDirectory();
  Execute(main, *mainShell_);
  // Programs that the main program started without waiting for them get their turn after it has
  // ended.
  RunPending();
  return static_cast<int>(main.exit_code);
}

// True means that the process has ended. With a finite time-out a pending process is not run: the
// clock moves on by the full time and the result is false, so polling alone does not bring it to
// its end.
bool SimProcesses::Wait(platform::ProcessHandle handle, uint32_t milliseconds) {
  Process* process = ByHandle(handle);
  if (!process) return false;
  if (process->state == Process::State::kEnded) return true;
  if (process->state == Process::State::kPending && milliseconds == platform::kWaitForever) {
    Execute(*process);
    return true;
  }
  if (milliseconds == platform::kWaitForever) {
    // A real program would hang here; the exception ends the simulated run with a reason instead.
    throw Stalled("waits without a time-out for " + process->image + ", which never ends");
  }
  clock_.Advance(milliseconds);
  return false;
}

std::optional<std::vector<platform::ProcessEntry>> SimProcesses::Snapshot() {
  if (snapshotFails_) return std::nullopt;
  std::vector<platform::ProcessEntry> entries;
  for (const Process& process : processes_) {
    // Pending processes are listed too, since to their starter they are already running.
    if (process.state != Process::State::kEnded) entries.push_back({process.id, process.image});
  }
  return entries;
}

platform::ProcessHandle SimProcesses::Open(uint32_t processId) {
  // Refused ids look just like those of processes that do not exist.
  if (refused_.contains(processId)) return platform::kNoProcess;
  for (const Process& process : processes_) {
    if (process.id == processId && process.state != Process::State::kEnded) {
      return NewHandle(processId);
    }
  }
  return platform::kNoProcess;
}

std::optional<uint32_t> SimProcesses::ExitCode(platform::ProcessHandle handle) {
  const Process* process = ByHandle(handle);
  if (!process) return std::nullopt;
  return process->exit_code;
}

std::optional<std::string> SimProcesses::ImagePath(platform::ProcessHandle handle) {
  const Process* process = ByHandle(handle);
  if (!process) return std::nullopt;
  return process->path;
}

// The attempt is logged even if the process has already ended or cannot be killed; an "exit" event
// follows only when it takes effect. A pending process terminated here will not run at all, as
// RunPending passes over ended ones.
void SimProcesses::Terminate(platform::ProcessHandle handle, uint32_t exitCode) {
  Process* process = ByHandle(handle);
  if (!process) return;
  Event terminate;
  terminate.what = "terminate";
  terminate.image = process->image;
  events_.Record(std::move(terminate));
  if (process->state == Process::State::kEnded || process->program.unkillable) return;
  End(*process, exitCode);
}

// Affects the handle alone: the process goes on, and an unknown handle is ignored.
void SimProcesses::Close(platform::ProcessHandle handle) { handles_.erase(handle); }

// Lists images in the order of their start, pending ones included, so after RunPending what is
// left is what nobody terminated.
std::vector<std::string> SimProcesses::RunningImages() const {
  std::vector<std::string> images;
  for (const Process& process : processes_) {
    if (process.state != Process::State::kEnded) images.push_back(process.image);
  }
  return images;
}

}  // namespace sim
