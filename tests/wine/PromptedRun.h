#pragma once

// The real Pelmar.exe run to its end while its touch prompts are answered the way a person and
// the real driver would: the driver kit's injector touches a screen's panel, and the press lands
// inside that screen's current boundary.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WindowsHeaders.h"

namespace wine_tests {

// In the order Windows enumerates them, which is the order of Pelmar's display table.
std::vector<RECT> MonitorRects();

// Wine now and then refuses a start right after another process ended (internal error 1359).
bool StartProcess(std::string commandLine, PROCESS_INFORMATION& process);

// HalvoTouchInjector.exe with these arguments; its exit code, or nothing when it could not be
// run to its end.
std::optional<DWORD> RunInjector(const std::string& arguments);
std::string InjectorArguments(int screen, double u, double v);

// A visible top-level window of one process that holds a control with the given id.
HWND FindWindowOf(DWORD processId, int control);

// One touch prompt as the watcher saw it.
struct PromptSeen {
  int display = -1;  // the monitor the prompt window covered exactly, or -1
  RECT rect{};       // the prompt window's rectangle, as last read
  ULONGLONG shownMs = 0;
  ULONGLONG endedMs = 0;
  bool ended = false;
  std::optional<int> touchedScreen;
  std::optional<DWORD> injectorExit;
  // Where the injector's press went on the desktop (the pointer it moved there), and the
  // prompt's client origin then: the press in Pelmar's client coordinates is their difference.
  std::optional<POINT> pressed;
  POINT clientOrigin{};
  // The main dialog meanwhile.
  std::string caption;
  bool mainEnabled = true;
  POINT mainCentre{};
};

// "prompt 0 at (0,0)-(1024,768) on display 0; ...", for a failure's message.
std::string Describe(const std::vector<PromptSeen>& prompts);

class PromptedRun {
 public:
  // A prompt on display p gets a touch at the panel centre of screenOn(p), when that names one.
  using ScreenOn = std::function<std::optional<int>(int display)>;

  explicit PromptedRun(std::vector<RECT> monitors) : monitors_(std::move(monitors)) {}
  // A Pelmar still running is terminated.
  ~PromptedRun();
  PromptedRun(const PromptedRun&) = delete;
  PromptedRun& operator=(const PromptedRun&) = delete;

  // Runs Pelmar without options until it ends (or the time is up, a test failure); the prompts
  // in the order they appeared.
  std::vector<PromptSeen> Run(const std::string& pelmar, const ScreenOn& screenOn);

 private:
  PromptSeen Watch(HWND prompt, const ScreenOn& screenOn);

  std::vector<RECT> monitors_;
  PROCESS_INFORMATION process_{};
};

}  // namespace wine_tests
