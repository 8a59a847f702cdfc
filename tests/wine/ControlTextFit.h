#pragma once

#include <optional>
#include <string>

#include "platform/win32/WindowsHeaders.h"

namespace wine_tests {

// A static text's or a button's label against the room the control gives it: the text laid out
// as the control draws it (wrapped where the control wraps), in the font the control was given.
class ControlTextFit {
 public:
  // Nothing for a control that draws no text of its own: edits, lists, icons, empty labels.
  static std::optional<ControlTextFit> Measure(HWND control);

  bool Fits() const;

  // Wine 8's DrawText breaks a centred line a word early when the line fits but the space after
  // it does not, so a button, which draws its label in a rectangle as wide as the label's widest
  // line, gains a line and clips it. Windows and Wine 10 keep the lines. Where the system does
  // this, a label is checked as laid out in its room only.
  static bool SystemRewrapsCentredLines();
  // The control's id, its text, the text's extent, the room and the font, for a failure message.
  std::string Describe() const;

 private:
  int id_ = 0;
  std::string text_;
  std::string font_;  // the face the system chose for the control's font, and its height
  SIZE extent_{};
  SIZE redrawn_{};  // as drawn: a button lays its label out again in a rectangle as wide as extent_
  RECT room_{};
};

}  // namespace wine_tests
