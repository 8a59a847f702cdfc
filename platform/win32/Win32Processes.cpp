/*
 * Starts, lists, opens, waits for and ends processes, passing kernel handles out as opaque
 * ProcessHandle values. An id from Snapshot goes to Open, and the handle from there to ExitCode,
 * ImagePath, Wait or Terminate as far as the rights chosen at construction allow. Handles from
 * Start and Open belong to the caller, who gives them back through Close; Snapshot closes its own
 * handle and returns plain data.
 */
#include "platform/win32/Win32Processes.h"

// clang-format off
#include "platform/win32/WindowsHeaders.h"
#include <tlhelp32.h>
// clang-format on

namespace platform {
namespace {

HANDLE ToHandle(ProcessHandle handle) { return reinterpret_cast<HANDLE>(handle); }
ProcessHandle FromHandle(HANDLE handle) { return reinterpret_cast<ProcessHandle>(handle); }

}  // namespace

std::optional<StartedProcess> Win32Processes::Start(
    const std::string& commandLine, const std::optional<std::string>& currentDirectory, bool wait) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // CreateProcessA may write into the command line, so it gets a copy of its own.
  std::string writable = commandLine;
  // With no application name, the system takes the program from the start of the command line, so
  // a path with spaces needs quotes. Without a directory the child inherits this process's current
  // one.
  if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      currentDirectory ? currentDirectory->c_str() : nullptr, &startup, &info)) {
    return std::nullopt;
  }
  if (wait) WaitForSingleObject(info.hProcess, INFINITE);
  // Both handles stay open even after a wait, so the exit code can still be read; the caller
  // closes the thread's as well as the process's.
  return StartedProcess{FromHandle(info.hProcess), FromHandle(info.hThread), info.dwProcessId,
                        info.dwThreadId};
}

bool Win32Processes::Wait(ProcessHandle process, uint32_t milliseconds) {
  const DWORD timeout = milliseconds == kWaitForever ? INFINITE : milliseconds;
  // A timeout and a failed wait both give false; zero milliseconds only asks whether the process
  // has already ended.
  return WaitForSingleObject(ToHandle(process), timeout) == WAIT_OBJECT_0;
}

std::optional<std::vector<ProcessEntry>> Win32Processes::Snapshot() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<ProcessEntry> entries;
  PROCESSENTRY32 entry{};
  // Process32First fails unless the size is set beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    entries.push_back(ProcessEntry{entry.th32ProcessID, entry.szExeFile});
  }
  CloseHandle(snapshot);
  return entries;
}

ProcessHandle Win32Processes::Open(uint32_t processId) {
  if (rights_ == OpenRights::kQueryOnly) {
    // Enough for ExitCode and ImagePath, but not for Wait or Terminate.
    return FromHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  }
  // SYNCHRONIZE as well, so that the holder can wait a moment for a termination to take effect.
  return FromHandle(
      OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, processId));
}

std::optional<uint32_t> Win32Processes::ExitCode(ProcessHandle process) {
  DWORD code = 0;
  // A process that is still running succeeds here too, with STILL_ACTIVE (259) as its code.
  if (!GetExitCodeProcess(ToHandle(process), &code)) return std::nullopt;
  return code;
}

std::optional<std::string> Win32Processes::ImagePath(ProcessHandle process) {
  // Long enough for any path the system gives a process.
  constexpr DWORD kPathLimit = 32768;
  std::string path(kPathLimit, '\0');
  DWORD size = kPathLimit;
  if (!QueryFullProcessImageNameA(ToHandle(process), 0, path.data(), &size)) return std::nullopt;
  path.resize(size);
  return path;
}

void Win32Processes::Terminate(ProcessHandle process, uint32_t exitCode) {
  TerminateProcess(ToHandle(process), exitCode);
}

void Win32Processes::Close(ProcessHandle handle) { CloseHandle(ToHandle(handle)); }

}  // namespace platform
