// Stand-ins for the programs Kestrum and video start, for tests under Wine. Each appends what it
// was started with (its own path, its current directory, its argument text) as one line to the
// file named by SUITE_STANDIN_RECORD, then does its part: the driver setup creates the driver's
// service key, or removes it when its arguments hold "/U"; the detector runs until it is
// terminated; Pelmar ends at once.
//
// With SUITE_STANDIN_JOURNAL set, each also appends to that file a line "start|<when it was
// created>|<command line>|<current directory>|<ids of the running Quorix.exe, each followed by a
// comma>" when it starts; the driver setup and Pelmar then stay a second before they end and
// append "end|<now>|<command line>", so that the journal shows whether their starter waited.
// Times are the system time in 100 ns units.

#include <string>

#include "platform/win32/WindowsHeaders.h"
#include "platform/windows/SplitArgumentText.h"
#include "tests/wine/ProcessList.h"

namespace {

constexpr char kServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen";
constexpr DWORD kLingerMs = 1000;

void Append(const char* variable, const std::string& line) {
  char path[MAX_PATH] = {};
  if (GetEnvironmentVariableA(variable, path, MAX_PATH) == 0) return;
  // Wine appends by finding the end and then writing, so two stand-ins appending at once (a
  // detector still starting while Pelmar's stand-in runs) can write over each other's line:
  // they take turns.
  HANDLE turn = CreateMutexA(nullptr, FALSE, "Local\\SuiteStandInAppend");
  if (turn != nullptr) WaitForSingleObject(turn, INFINITE);
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
  }
  if (turn != nullptr) {
    ReleaseMutex(turn);
    CloseHandle(turn);
  }
}

bool Journaling() { return GetEnvironmentVariableA("SUITE_STANDIN_JOURNAL", nullptr, 0) != 0; }

std::string Time(const FILETIME& time) {
  return std::to_string((ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

// The creation time says the order in which the starter started its programs; the order of the
// start lines is the order in which they got this far.
std::string Created() {
  FILETIME created{};
  FILETIME unused[3] = {};
  GetProcessTimes(GetCurrentProcess(), &created, &unused[0], &unused[1], &unused[2]);
  return Time(created);
}

std::string Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return Time(now);
}

void Record(const std::string& arguments) {
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  char directory[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, directory);
  Append("SUITE_STANDIN_RECORD", std::string(module) + "|" + directory + "|" + arguments + "\n");
  if (!Journaling()) return;
  std::string detectors;
  for (DWORD id : wine_tests::ProcessesNamed("Quorix.exe")) detectors += std::to_string(id) + ",";
  Append("SUITE_STANDIN_JOURNAL",
         "start|" + Created() + "|" + GetCommandLineA() + "|" + directory + "|" + detectors + "\n");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string arguments = platform::SplitArgumentText(GetCommandLineA());
  Record(arguments);
#if defined(STANDIN_DRIVER_SETUP)
  if (arguments.find("/U") != std::string::npos) {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kServiceKey);
  } else {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kServiceKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
      RegCloseKey(key);
    }
  }
#elif defined(STANDIN_DETECTOR)
  for (;;) Sleep(1000);
#endif
  if (Journaling()) {
    Sleep(kLingerMs);
    Append("SUITE_STANDIN_JOURNAL", "end|" + Now() + "|" + GetCommandLineA() + "\n");
  }
  return 0;
}
