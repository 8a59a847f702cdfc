/*
 * Runs Pelmar and answers its touch prompts from outside with the injector, recording what each
 * prompt did. Run starts the process and polls for a window with the prompt's control; Watch then
 * follows that window until it goes or its time is up, and only then does Run look for the next,
 * so a prompt that ends in time is recorded once. The process handles stay in process_ until the
 * destructor. The free functions hold the process, window and monitor steps that this builds on.
 */
#include "tests/wine/PromptedRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "loader/resources/resource.h"
#include "tests/wine/HostFiles.h"

namespace wine_tests {

namespace {

constexpr DWORD kPollMs = 20;
constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryMs = 500;
constexpr DWORD kInjectorTimeoutMs = 10000;
// A prompt ends by itself after ten seconds; one answered ends at once.
constexpr ULONGLONG kPromptEndTimeoutMs = 15000;
constexpr ULONGLONG kRunTimeoutMs = 60000;
constexpr ULONGLONG kPlacedTimeoutMs = 2000;
constexpr double kPanelCentre = 0.5;

std::string InjectorPath() { return WindowsPath(TOUCH_INJECTOR_EXE); }

std::string WindowText(HWND window) {
  char text[256] = {};
  // Longer captions are cut to 255 characters; a failed read leaves the text empty.
  GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace

// In the order Windows enumerates them, which is the order of Pelmar's display table.
std::vector<RECT> MonitorRects() {
  std::vector<RECT> rects;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT rect, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(*rect);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&rects));
  return rects;
}

// Wine now and then refuses a start right after another process ended (internal error 1359).
bool StartProcess(std::string commandLine, PROCESS_INFORMATION& process) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    // Any failure is retried, not only that error: three attempts with 500 ms before the second
    // and third, so a hopeless start costs about a second.
    if (attempt > 0) Sleep(kStartRetryMs);
    // CreateProcessA takes a writable command line, hence the parameter by value. After success
    // the caller owns both handles in process.
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
      return true;
    }
  }
  return false;
}

// The injector's exit code, or nothing when it could not be run to its end.
std::optional<DWORD> RunInjector(const std::string& arguments) {
  PROCESS_INFORMATION process{};
  if (!StartProcess("\"" + InjectorPath() + "\" " + arguments, process)) return std::nullopt;
  std::optional<DWORD> result;
  // Pump while waiting, so a window of this thread can take the press.
  const ULONGLONG deadline = GetTickCount64() + kInjectorTimeoutMs;
  while (GetTickCount64() < deadline) {
    // WAIT_OBJECT_0 means the injector ended; new input or a 20 ms timeout falls through to the
    // message loop.
    const DWORD wait = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, kPollMs, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) {
      DWORD code = 0;
      if (GetExitCodeProcess(process.hProcess, &code)) result = code;
      break;
    }
    // The queue is emptied each time, because the wait wakes only for input that arrived since the
    // last look.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  // No result means the time ran out or the exit code could not be read; the injector must not
  // live on and press later.
  if (!result) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return result;
}

std::string InjectorArguments(int screen, double u, double v) {
  // std::to_string writes six decimals: screen 1 at 0.5, 0.5 becomes "1 0.500000 0.500000".
  return std::to_string(screen) + " " + std::to_string(u) + " " + std::to_string(v);
}

// A visible top-level window of one process that holds a control with the given id.
HWND FindWindowOf(DWORD processId, int control) {
  struct Search {
    DWORD processId;
    int control;
    HWND found;
  } search{processId, control, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s.processId || !IsWindowVisible(window)) return TRUE;
        // GetDlgItem looks at direct children only, so the control must sit immediately in the
        // top-level window.
        if (GetDlgItem(window, s.control) == nullptr) return TRUE;
        s.found = window;
        // FALSE ends the enumeration at the first match; without one, found stays null.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string Describe(const std::vector<PromptSeen>& prompts) {
  std::string text;
  for (size_t i = 0; i < prompts.size(); ++i) {
    const RECT& r = prompts[i].rect;
    text += (i == 0 ? "prompt " : "; prompt ") + std::to_string(i) + " at (" +
            std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
            "," + std::to_string(r.bottom) + ") on display " + std::to_string(prompts[i].display);
  }
  return text;
}

PromptedRun::~PromptedRun() {
  // Nothing was started, so there is nothing to end or close.
  if (process_.hProcess == nullptr) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    // Termination is asynchronous; the wait lets the process go before its handles are closed.
    WaitForSingleObject(process_.hProcess, 10000);
  }
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
}

// Call this once per object: process_ holds one process, and the destructor closes only that one's
// handles.
std::vector<PromptSeen> PromptedRun::Run(const std::string& pelmar, const ScreenOn& screenOn) {
  std::vector<PromptSeen> prompts;
  const std::string commandLine = "\"" + pelmar + "\"";
  if (!StartProcess(commandLine, process_)) {
    ADD_FAILURE() << "CreateProcessA failed with " << GetLastError();
    return prompts;
  }
  const ULONGLONG deadline = GetTickCount64() + kRunTimeoutMs;
  // The wait is also the polling interval. The time limit is checked between prompts, so a run can
  // exceed it by the length of one Watch.
  while (WaitForSingleObject(process_.hProcess, kPollMs) == WAIT_TIMEOUT) {
    if (GetTickCount64() >= deadline) {
      ADD_FAILURE() << "Pelmar did not end within " << kRunTimeoutMs << " ms";
      break;
    }
    HWND prompt = FindWindowOf(process_.dwProcessId, IDC_PROMPT_TEXT);
    if (prompt == nullptr) continue;
    prompts.push_back(Watch(prompt, screenOn));
  }
  return prompts;
}

PromptSeen PromptedRun::Watch(HWND prompt, const ScreenOn& screenOn) {
  PromptSeen seen;
  seen.shownMs = GetTickCount64();
  // The prompt covers its display from its initialisation on; allow a moment all the same.
  const ULONGLONG placed = seen.shownMs + kPlacedTimeoutMs;
  // Only an exact match with a monitor counts: with monitors (0,0)-(1024,768) and
  // (1024,0)-(2048,768), a prompt at the latter gets display 1. If none matches within two
  // seconds, or the window goes, display stays -1.
  while (seen.display < 0 && GetTickCount64() < placed && IsWindow(prompt)) {
    GetWindowRect(prompt, &seen.rect);
    for (size_t p = 0; p < monitors_.size(); ++p) {
      if (EqualRect(&seen.rect, &monitors_[p])) seen.display = static_cast<int>(p);
    }
    if (seen.display < 0) Sleep(kPollMs);
  }
  // The main dialog is read before the touch, while the prompt is still up. If it is not found,
  // the fields keep their defaults.
  if (HWND main = FindWindowOf(process_.dwProcessId, IDC_LOAD_PROGRESS)) {
    seen.caption = WindowText(main);
    seen.mainEnabled = IsWindowEnabled(main) != 0;
    RECT mainRect{};
    GetWindowRect(main, &mainRect);
    seen.mainCentre = {(mainRect.left + mainRect.right) / 2, (mainRect.top + mainRect.bottom) / 2};
  }
  // A prompt on no known display, or one for which screenOn names no screen, is left untouched to
  // run out.
  if (seen.display >= 0) seen.touchedScreen = screenOn(seen.display);
  // The origin is taken before the press, since the press may end the prompt and its window.
  ClientToScreen(prompt, &seen.clientOrigin);
  if (seen.touchedScreen) {
    seen.injectorExit =
        RunInjector(InjectorArguments(*seen.touchedScreen, kPanelCentre, kPanelCentre));
    POINT pointer{};
    // An injector that could not be run has an empty exit code, which does not equal 0, so no
    // press is recorded.
    if (seen.injectorExit == 0u && GetCursorPos(&pointer)) seen.pressed = pointer;
  }
  // The limit runs from when the prompt was first seen, so placement and injector time count
  // towards the 15 seconds.
  const ULONGLONG deadline = seen.shownMs + kPromptEndTimeoutMs;
  while (GetTickCount64() < deadline) {
    // A hidden prompt counts as ended too. endedMs can lag the real end by about one poll; after a
    // timeout, ended stays false and endedMs 0.
    if (!IsWindow(prompt) || !IsWindowVisible(prompt)) {
      seen.ended = true;
      seen.endedMs = GetTickCount64();
      break;
    }
    Sleep(kPollMs);
  }
  return seen;
}

}  // namespace wine_tests
