#pragma once

#include <optional>
#include <string>

#include "platform/win32/WindowsHeaders.h"

namespace wine_tests {

// The real Pelmar.exe started by a test, and its dialogs as the window system shows them. A
// process still running when this goes is terminated.
class PelmarProcess {
 public:
  PelmarProcess() = default;
  ~PelmarProcess();
  PelmarProcess(const PelmarProcess&) = delete;
  PelmarProcess& operator=(const PelmarProcess&) = delete;

  // False when Pelmar could not be started.
  bool Start(const std::string& exe, const std::string& arguments);
  // The process's visible dialog with that caption (a dialog becomes visible only after its
  // initialisation); null when none appears in time or the process ends first.
  HWND WaitForDialog(const std::string& caption, DWORD timeoutMs);
  // True when the window is gone within the time.
  bool WaitUntilGone(HWND window, DWORD timeoutMs);
  bool WaitForEnd(DWORD timeoutMs);
  // The exit code of a process that ended; nothing while it runs.
  std::optional<DWORD> ExitCode() const;
  // The process's message box with that caption, answered with OK as a person would: its text,
  // or nothing when none appears in time.
  std::optional<std::string> AnswerMessageBox(const std::string& caption, DWORD timeoutMs);
  // Until Pelmar waits for input in its message loop.
  void WaitUntilIdle(DWORD timeoutMs);
  // Once the window is painted and Pelmar idles again, its picture saved as a .bmp file.
  bool SaveShot(HWND window, const std::string& path);
  HANDLE Handle() const { return process_.hProcess; }
  DWORD Id() const { return process_.dwProcessId; }

 private:
  PROCESS_INFORMATION process_{};
};

}  // namespace wine_tests
