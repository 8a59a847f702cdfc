// Stand-ins for the programs Kestrum and video start, for tests under Wine. Each appends what it
// was started with (its own path, its current directory, its argument text) as one line to the
// file named by SUITE_STANDIN_RECORD, then does its part: the driver setup creates the driver's
// service key, or removes it when its arguments hold "/U"; the detector runs until it is
// terminated; Pelmar ends at once.

#include <string>

#include "platform/win32/SplitArgumentText.h"
#include "platform/win32/WindowsHeaders.h"

namespace {

constexpr char kServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen";

void Record(const std::string& arguments) {
  char record[MAX_PATH] = {};
  if (GetEnvironmentVariableA("SUITE_STANDIN_RECORD", record, MAX_PATH) == 0) return;
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  char directory[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, directory);
  const std::string line = std::string(module) + "|" + directory + "|" + arguments + "\n";
  HANDLE file = CreateFileA(record, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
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
  return 0;
}
