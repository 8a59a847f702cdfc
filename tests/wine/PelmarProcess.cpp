/*
 * Starts one program and keeps its process handles for the object's whole life, so that a
 * successful start must come before the waits and dialog calls. Dialogs are found by polling the
 * desktop's windows and matching their owner to the held process id. Answering a message box
 * builds on that same search, and the destructor ends whatever still runs.
 */
#include "tests/wine/PelmarProcess.h"

#include "tests/wine/WindowShot.h"

namespace wine_tests {
namespace {

// The system's window class for dialogs, message boxes included, which is why one search serves
// both.
constexpr char kDialogClass[] = "#32770";
constexpr DWORD kPollMs = 20;
constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryMs = 500;
constexpr DWORD kEndTimeoutMs = 10000;
// The static control of a message box's text, on Windows and in Wine.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageTextLimit = 1024;

}  // namespace

PelmarProcess::~PelmarProcess() {
  if (process_.hProcess == nullptr) return;
  // A zero timeout only asks whether the process still runs. Termination is asynchronous, so the
  // second wait lets it finish before the handles close.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, kEndTimeoutMs);
  }
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
}

bool PelmarProcess::Start(const std::string& exe, const std::string& arguments) {
  // With no separate application name, the quotes keep a path with spaces in one piece.
  std::string commandLine = "\"" + exe + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  // Wine now and then refuses a start right after another process ended; a few more tries tell
  // that apart from a program that cannot start.
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    if (attempt > 0) Sleep(kStartRetryMs);
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process_) != 0) {
      return true;
    }
  }
  return false;
}

HWND PelmarProcess::WaitForDialog(const std::string& caption, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < deadline) {
    HWND dialog = FindWindowA(kDialogClass, caption.c_str());
    DWORD owner = 0;
    if (dialog != nullptr) GetWindowThreadProcessId(dialog, &owner);
    // Another process may show a dialog with the same caption, so the owner must match too.
    if (dialog != nullptr && owner == process_.dwProcessId && IsWindowVisible(dialog)) {
      return dialog;
    }
    // Doubles as the pause between polls, and returns early once the process ends.
    if (WaitForSingleObject(process_.hProcess, kPollMs) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

bool PelmarProcess::WaitUntilGone(HWND window, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (IsWindow(window)) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollMs);
  }
  return true;
}

bool PelmarProcess::WaitForEnd(DWORD timeoutMs) {
  return WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

std::optional<DWORD> PelmarProcess::ExitCode() const {
  DWORD code = 0;
  if (!GetExitCodeProcess(process_.hProcess, &code) || code == STILL_ACTIVE) return std::nullopt;
  return code;
}

std::optional<std::string> PelmarProcess::AnswerMessageBox(const std::string& caption,
                                                           DWORD timeoutMs) {
  HWND box = WaitForDialog(caption, timeoutMs);
  if (box == nullptr) return std::nullopt;
  std::string text(kMessageTextLimit, '\0');
  // Cuts the buffer to the characters copied, at most 1023 because the limit counts the
  // terminating null.
  text.resize(
      static_cast<size_t>(GetDlgItemTextA(box, kMessageBoxTextId, text.data(), kMessageTextLimit)));
  // Posted rather than sent, so the test does not wait while the box closes.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return text;
}

void PelmarProcess::WaitUntilIdle(DWORD timeoutMs) {
  WaitForInputIdle(process_.hProcess, timeoutMs);
}

bool PelmarProcess::SaveShot(HWND window, const std::string& path) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  WaitForInputIdle(process_.hProcess, kEndTimeoutMs);
  WindowShot shot(window);
  // A picture of one or two colours counts as unpainted and is not saved.
  return shot.Width() > 0 && shot.DistinctColours() > 2 && shot.Save(path);
}

}  // namespace wine_tests
