#pragma once

// The real process list as the Wine end-to-end tests read it.

#include <string>
#include <vector>

#include "common/TextCase.h"
#include "platform/win32/WindowsHeaders.h"

// clang-format off
#include <tlhelp32.h>
// clang-format on

namespace wine_tests {

// Process ids of that image, regardless of case, in the order of the platform's list.
inline std::vector<DWORD> ProcessesNamed(const std::string& image) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (common::EqualIgnoringAsciiCase(entry.szExeFile, image)) ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

// Terminates every process of that image and waits for each to end.
inline void KillAll(const std::string& image, DWORD waitMs) {
  for (DWORD id : ProcessesNamed(image)) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (process == nullptr) continue;
    TerminateProcess(process, 1);
    WaitForSingleObject(process, waitMs);
    CloseHandle(process);
  }
}

}  // namespace wine_tests
