#pragma once

// The window system as the programs' dialogs need it. Windows are opaque handles; controls are
// named by their dialog and their id, as in the dialog templates.

#include <cstdint>
#include <string>

namespace ui {

using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

struct Point {
  int32_t x;
  int32_t y;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Command ids of the standard push buttons and keys.
inline constexpr int kIdOk = 1;      // Enter
inline constexpr int kIdCancel = 2;  // Escape

// The system menu's own commands use the four low bits of a command.
inline constexpr uint32_t kSystemCommandMask = 0xFFF0;

enum class MessageBoxIcon { kNone, kError };

struct MessageBoxStyle {
  MessageBoxIcon icon = MessageBoxIcon::kNone;
  bool topmost = false;
};

class Dialog;

class Ui {
 public:
  virtual ~Ui() = default;

  // Runs the dialog from its template until it ends; the innermost dialog already running owns
  // it and is disabled meanwhile. Returns the result given to EndDialog, or -1 when the dialog
  // could not be created.
  virtual intptr_t RunModal(Dialog& dialog) = 0;
  // Ends the dialog once its current message has been handled.
  virtual void EndDialog(WindowHandle dialog, intptr_t result) = 0;

  // Starting a timer that is running restarts it with the new period.
  virtual void SetTimer(WindowHandle window, int id, uint32_t milliseconds) = 0;
  virtual void KillTimer(WindowHandle window, int id) = 0;

  virtual void ShowControl(WindowHandle dialog, int control) = 0;
  virtual void SetWindowText(WindowHandle window, const std::string& text) = 0;
  virtual Rect ClientRect(WindowHandle window) = 0;
  // Moves the window without resizing it and raises it to the top of the z-order.
  virtual void MoveToTop(WindowHandle window, Point topLeft) = 0;
  // Moves and sizes the window (its outer rectangle, desktop pixels) and raises it to the top.
  virtual void PlaceOnTop(WindowHandle window, Rect rect) = 0;
  // A control's outer rectangle in desktop pixels.
  virtual Rect ControlRect(WindowHandle dialog, int control) = 0;
  // Moves a control, keeping its size, to a point in its dialog's client coordinates.
  virtual void MoveControl(WindowHandle dialog, int control, Point topLeft) = 0;

  // Every press, wherever on the desktop, goes to the window until it is destroyed.
  virtual void SetCapture(WindowHandle window) = 0;
  virtual void SetFocus(WindowHandle window) = 0;

  // A progress bar starts with the range 0 to 100, position 0 and step 10.
  virtual void SetProgressPos(WindowHandle dialog, int control, int32_t position) = 0;
  virtual void SetProgressStep(WindowHandle dialog, int control, int32_t step) = 0;
  virtual void StepProgress(WindowHandle dialog, int control) = 0;

  // False when the window has no system menu to add to.
  virtual bool HasSystemMenu(WindowHandle window) = 0;
  virtual void AppendSystemMenuSeparator(WindowHandle window) = 0;
  virtual void AppendSystemMenuItem(WindowHandle window, uint32_t command,
                                    const std::string& text) = 0;
  // The program's string resource; empty when there is none.
  virtual std::string LoadString(int id) = 0;

  // Blocks until the user closes the box; returns the id of the button pressed. An empty caption
  // gives the system's default title.
  virtual int ShowMessageBox(WindowHandle owner, const std::string& text,
                             const std::string& caption, MessageBoxStyle style) = 0;
};

}  // namespace ui
