#include "tests/wine/ControlTextFit.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <sstream>

namespace wine_tests {
namespace {

// Where a control draws its text, and how.
struct Layout {
  RECT room;       // what the control shows of its text
  LONG wrapWidth;  // the width the text is laid out in
  UINT format;
  // A button draws its label in a rectangle as wide as the label's widest line, laid out anew.
  bool drawnInItsOwnWidth;
};

LONG Width(const RECT& rect) { return rect.right - rect.left; }

std::string ClassOf(HWND control) {
  std::string name(64, '\0');
  name.resize(static_cast<size_t>(GetClassNameA(control, name.data(), 64)));
  return name;
}

std::string TextOf(HWND control) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(
      static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The static control's own formats: the three text styles wrap at words; a centred image style
// keeps the text on one line.
std::optional<Layout> StaticLayout(const RECT& client, LONG style) {
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
      format |= (style & SS_CENTERIMAGE) != 0 ? DT_SINGLELINE : DT_WORDBREAK;
      break;
    case SS_SIMPLE:
      format |= DT_SINGLELINE;
      break;
    case SS_LEFTNOWORDWRAP:
      break;
    default:
      return std::nullopt;  // pictures and frames
  }
  if ((style & SS_TYPEMASK) == SS_CENTER) format |= DT_CENTER;
  if ((style & SS_TYPEMASK) == SS_RIGHT) format |= DT_RIGHT;
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  return Layout{client, Width(client), format, false};
}

// A push button wraps its label inside the visual style's content margins where one is drawn,
// else inside its raised edge, which is all the text must stay clear of.
Layout PushButtonLayout(HWND control, HDC dc, const RECT& client, UINT format) {
  RECT room = client;
  InflateRect(&room, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
  RECT content = room;
  if (HTHEME theme = OpenThemeData(control, L"Button")) {
    GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, PBS_NORMAL, &client, &content);
    CloseThemeData(theme);
  }
  return Layout{room, Width(content), format, true};
}

// A check box's or radio button's label sits beside its glyph, half an average character away.
Layout CheckBoxLayout(HDC dc, RECT client, UINT format) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  client.left += GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth / 2;
  return Layout{client, Width(client), format, true};
}

// The alignment a button's style asks for; push buttons centre by default, the others align left.
UINT ButtonAlignment(LONG style, bool pushed) {
  switch (style & BS_CENTER) {
    case BS_LEFT:
      return DT_LEFT;
    case BS_RIGHT:
      return DT_RIGHT;
    case BS_CENTER:
      return DT_CENTER;
    default:
      return pushed ? DT_CENTER : DT_LEFT;
  }
}

std::optional<Layout> ButtonLayout(HWND control, HDC dc, const RECT& client, LONG style) {
  const UINT lines = (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE;
  const bool pushed = (style & BS_PUSHLIKE) != 0;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return PushButtonLayout(control, dc, client, lines | ButtonAlignment(style, true));
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      const UINT format = lines | ButtonAlignment(style, pushed);
      return pushed ? PushButtonLayout(control, dc, client, format)
                    : CheckBoxLayout(dc, client, format);
    }
    case BS_GROUPBOX:
      return Layout{client, Width(client), DT_SINGLELINE, false};
    default:
      return std::nullopt;  // owner-drawn and user buttons
  }
}

SIZE Extent(HDC dc, const std::string& text, LONG width, UINT format) {
  RECT rect{0, 0, width, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

std::string FontOf(HDC dc) {
  std::string face(LF_FACESIZE, '\0');
  GetTextFaceA(dc, LF_FACESIZE, face.data());
  face.resize(face.find('\0'));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  return face + " " + std::to_string(metrics.tmHeight) + " px";
}

}  // namespace

std::optional<ControlTextFit> ControlTextFit::Measure(HWND control) {
  const std::string name = ClassOf(control);
  const bool isStatic = lstrcmpiA(name.c_str(), WC_STATICA) == 0;
  if (!isStatic && lstrcmpiA(name.c_str(), WC_BUTTONA) != 0) return std::nullopt;
  ControlTextFit fit;
  fit.text_ = TextOf(control);
  if (fit.text_.empty()) return std::nullopt;
  fit.id_ = GetDlgCtrlID(control);
  const LONG style = static_cast<LONG>(GetWindowLongPtrA(control, GWL_STYLE));
  RECT client{};
  GetClientRect(control, &client);

  HDC dc = GetDC(control);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
  const std::optional<Layout> layout =
      isStatic ? StaticLayout(client, style) : ButtonLayout(control, dc, client, style);
  if (layout) {
    fit.room_ = layout->room;
    fit.font_ = FontOf(dc);
    // DrawText widens the rectangle for a word longer than the width.
    fit.extent_ = Extent(dc, fit.text_, layout->wrapWidth, layout->format);
    fit.redrawn_ = layout->drawnInItsOwnWidth && !SystemRewrapsCentredLines()
                       ? Extent(dc, fit.text_, fit.extent_.cx, layout->format)
                       : fit.extent_;
  }
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  if (!layout) return std::nullopt;
  return fit;
}

bool ControlTextFit::SystemRewrapsCentredLines() {
  static const bool rewraps = [] {
    HDC dc = GetDC(nullptr);
    const std::string line = "ab ab";
    SIZE lineSize{};
    GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &lineSize);
    // Two lines where the first fits exactly; a third means the first was broken early.
    const SIZE laidOut = Extent(dc, line + " abab", lineSize.cx, DT_CENTER | DT_WORDBREAK);
    ReleaseDC(nullptr, dc);
    return laidOut.cy > 2 * lineSize.cy;
  }();
  return rewraps;
}

bool ControlTextFit::Fits() const {
  const LONG width = Width(room_);
  const LONG height = room_.bottom - room_.top;
  return extent_.cx <= width && extent_.cy <= height && redrawn_.cx <= width &&
         redrawn_.cy <= height;
}

std::string ControlTextFit::Describe() const {
  std::ostringstream out;
  out << "control " << id_ << " \"" << text_ << "\": text " << extent_.cx << "x" << extent_.cy;
  if (redrawn_.cx != extent_.cx || redrawn_.cy != extent_.cy) {
    out << " (" << redrawn_.cx << "x" << redrawn_.cy << " laid out again in its own width)";
  }
  out << " in " << room_.right - room_.left << "x" << room_.bottom - room_.top << " at ("
      << room_.left << "," << room_.top << "), font " << font_;
  return out.str();
}

}  // namespace wine_tests
