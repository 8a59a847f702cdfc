#pragma once

// Processes as the Wine end-to-end tests start and find them.

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WindowsHeaders.h"

// clang-format off
#include <tlhelp32.h>
// clang-format on

namespace wine_tests {

inline constexpr DWORD kRunTimeoutMs = 30000;

inline std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every process the Toolhelp snapshot lists, in its order: id and executable file name.
struct ListedProcess {
  DWORD id = 0;
  std::string image;
};

inline std::vector<ListedProcess> ListProcesses() {
  std::vector<ListedProcess> listed;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return listed;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    listed.push_back({entry.th32ProcessID, entry.szExeFile});
  }
  CloseHandle(snapshot);
  return listed;
}

// Process ids of that image, in the order of the platform's list.
inline std::vector<DWORD> ProcessesNamed(const std::string& image) {
  std::vector<DWORD> ids;
  for (const ListedProcess& process : ListProcesses()) {
    if (Lower(process.image) == Lower(image)) ids.push_back(process.id);
  }
  return ids;
}

inline void KillAll(const std::string& image) {
  for (DWORD id : ProcessesNamed(image)) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (process == nullptr) continue;
    TerminateProcess(process, 1);
    WaitForSingleObject(process, kRunTimeoutMs);
    CloseHandle(process);
  }
}

// Starts a program; the caller closes the handle.
inline HANDLE Launch(const std::string& commandLine, const std::string& directory) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  std::string writable = commandLine;
  if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.c_str(), &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  return info.hProcess;
}

// Runs a program to its end and gives its exit code; nothing when it did not end in time.
inline std::optional<DWORD> RunToEnd(const std::string& commandLine, const std::string& directory) {
  HANDLE process = Launch(commandLine, directory);
  if (process == nullptr) return std::nullopt;
  std::optional<DWORD> code;
  if (WaitForSingleObject(process, kRunTimeoutMs) == WAIT_OBJECT_0) {
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    code = exitCode;
  }
  CloseHandle(process);
  return code;
}

}  // namespace wine_tests
