/*
 * Runs dialogs from the program's resources and carries out window and control operations for
 * them. RunModal passes the Dialog object to the system as the creation parameter; DialogProcedure
 * stores it in the window on WM_INITDIALOG and from then on turns messages into calls on it. Those
 * handlers can call back into Win32Ui, even to run a nested dialog, until EndDialog ends the loop
 * and its result comes out of RunModal. The pointer in the window is cleared on WM_NCDESTROY.
 */
#include "platform/win32/Win32Ui.h"

#include <array>

#include "platform/win32/WindowsHeaders.h"

namespace platform {
namespace {

// The longest string resource the programs load.
constexpr size_t kMaxStringResource = 1024;

// Wine drops a capture taken before the dialog is shown; the capture is taken again by this
// message, which the modal loop handles once the dialog is up.
constexpr UINT kTakeCaptureAgain = WM_APP + 0x43;

HWND ToHwnd(ui::WindowHandle window) { return reinterpret_cast<HWND>(window); }
ui::WindowHandle ToHandle(HWND window) { return reinterpret_cast<ui::WindowHandle>(window); }

// Null until WM_INITDIALOG has stored the pointer and again once WM_NCDESTROY has cleared it.
ui::Dialog* DialogOf(HWND window) {
  return reinterpret_cast<ui::Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
}

// Control notifications other than a click (focus, double click, edit changes) are not commands.
bool IsCommand(WPARAM wParam, LPARAM lParam) { return lParam == 0 || HIWORD(wParam) == BN_CLICKED; }

// The same notification code means other things for other controls, so the class decides.
bool IsSelectionChange(WPARAM wParam, LPARAM lParam) {
  // One comparison below serves both control types, which holds only while the two codes are
  // equal.
  static_assert(CBN_SELCHANGE == LBN_SELCHANGE);
  // A zero lParam means a menu or accelerator, with no control whose class could be asked for.
  if (lParam == 0 || HIWORD(wParam) != CBN_SELCHANGE) return false;
  std::array<char, 16> name{};  // longer class names are cut, and match neither
  GetClassNameA(reinterpret_cast<HWND>(lParam), name.data(), static_cast<int>(name.size()));
  return lstrcmpiA(name.data(), "ComboBox") == 0 || lstrcmpiA(name.data(), "ListBox") == 0;
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored before Initialize runs, because calls made in there can send this window messages
    // that need the dialog object.
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    // TRUE lets the dialog manager set the default focus; FALSE keeps the focus that Initialize
    // set.
    return reinterpret_cast<ui::Dialog*>(lParam)->Initialize(ToHandle(window)) ? TRUE : FALSE;
  }
  // Messages before WM_INITDIALOG and after WM_NCDESTROY have no dialog object.
  ui::Dialog* dialog = DialogOf(window);
  if (dialog == nullptr) return FALSE;
  switch (message) {
    case WM_TIMER:
      dialog->Timer(static_cast<int>(wParam));
      return TRUE;
    case WM_COMMAND:
      // The high word is the notification code and the low word the control's id: 0x000103E9 from
      // a list box calls SelectionChange(1001), while 0x000003E9 from a button calls
      // Command(1001).
      if (IsSelectionChange(wParam, lParam)) {
        dialog->SelectionChange(LOWORD(wParam));
        return TRUE;
      }
      if (!IsCommand(wParam, lParam)) return FALSE;
      dialog->Command(LOWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      // The whole value is passed on, including the low four bits, which the system uses itself.
      // FALSE leaves the command to the system, so an unhandled close or move still works.
      return dialog->SystemCommand(static_cast<uint32_t>(wParam)) ? TRUE : FALSE;
    case WM_DPICHANGED:
      // Handled: the dialog manager neither applies the suggested rectangle nor rescales.
      return dialog->DpiChanged() ? TRUE : FALSE;
    case kTakeCaptureAgain:
      ::SetCapture(window);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // All three buttons count alike. With the capture held, a press can lie outside the client
      // area; these macros keep the sign, so 5 pixels to the left of it gives -5.
      dialog->MouseDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return TRUE;
    case WM_DESTROY:
      dialog->Destroyed();
      return FALSE;
    case WM_NCDESTROY:
      // Destroyed has already run for WM_DESTROY and runs a second time here, so a dialog has to
      // accept both calls.
      dialog->Destroyed();
      SetWindowLongPtrA(window, DWLP_USER, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

intptr_t Win32Ui::RunModal(ui::Dialog& dialog) {
  // A dialog opened from a handler of another is owned by that one, which the system disables
  // until the new one ends. The first dialog has no owner.
  HWND owner = running_.empty() ? nullptr : ToHwnd(running_.back()->Window());
  running_.push_back(&dialog);
  // Blocks until EndDialog is called and returns the result given there, or -1 if the dialog could
  // not be created.
  const INT_PTR result =
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog.TemplateId()), owner,
                      DialogProcedure, reinterpret_cast<LPARAM>(&dialog));
  // Modal loops nest, so the last entry is this call's own dialog again by now.
  running_.pop_back();
  return result;
}

// Only marks the dialog as ended; the system destroys it after the current message handler has
// returned.
void Win32Ui::EndDialog(ui::WindowHandle dialog, intptr_t result) {
  ::EndDialog(ToHwnd(dialog), result);
}

// Without a callback the ticks arrive as WM_TIMER and reach Dialog::Timer. Setting an id that is
// already running on the window replaces that timer.
void Win32Ui::SetTimer(ui::WindowHandle window, int id, uint32_t milliseconds) {
  ::SetTimer(ToHwnd(window), static_cast<UINT_PTR>(id), milliseconds, nullptr);
}

// A WM_TIMER already in the queue is not removed, so one more tick may still arrive.
void Win32Ui::KillTimer(ui::WindowHandle window, int id) {
  ::KillTimer(ToHwnd(window), static_cast<UINT_PTR>(id));
}

void Win32Ui::ShowControl(ui::WindowHandle dialog, int control) {
  ShowWindow(GetDlgItem(ToHwnd(dialog), control), SW_SHOW);
}

void Win32Ui::SetWindowText(ui::WindowHandle window, const std::string& text) {
  SetWindowTextA(ToHwnd(window), text.c_str());
}

ui::Rect Win32Ui::ClientRect(ui::WindowHandle window) {
  RECT rect{};
  GetClientRect(ToHwnd(window), &rect);
  // Client coordinates, so left and top are zero and right and bottom are the width and height.
  return {rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Ui::MoveToTop(ui::WindowHandle window, ui::Point topLeft) {
  SetWindowPos(ToHwnd(window), HWND_TOP, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE);
}

void Win32Ui::PlaceOnTop(ui::WindowHandle window, ui::Rect rect) {
  // The system wants a size, not edges: {10, 20, 110, 70} becomes 100 by 50 at (10, 20).
  SetWindowPos(ToHwnd(window), HWND_TOP, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, 0);
}

ui::Rect Win32Ui::ControlRect(ui::WindowHandle dialog, int control) {
  RECT rect{};
  // Screen coordinates, whereas MoveControl takes a position within the dialog's client area. For
  // an id the dialog does not have, the rectangle stays all zeros.
  GetWindowRect(GetDlgItem(ToHwnd(dialog), control), &rect);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Ui::MoveControl(ui::WindowHandle dialog, int control, ui::Point topLeft) {
  // The flags make the system ignore the null window and the zero size, so stacking order and size
  // are kept.
  SetWindowPos(GetDlgItem(ToHwnd(dialog), control), nullptr, topLeft.x, topLeft.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}

void Win32Ui::SetCapture(ui::WindowHandle window) {
  ::SetCapture(ToHwnd(window));
  // Posted, not sent, so that it waits in the queue until the modal loop runs.
  if (!IsWindowVisible(ToHwnd(window))) PostMessageA(ToHwnd(window), kTakeCaptureAgain, 0, 0);
}

void Win32Ui::SetFocus(ui::WindowHandle window) { ::SetFocus(ToHwnd(window)); }

void Win32Ui::SetProgressPos(ui::WindowHandle dialog, int control, int32_t position) {
  SendDlgItemMessageA(ToHwnd(dialog), control, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void Win32Ui::SetProgressStep(ui::WindowHandle dialog, int control, int32_t step) {
  SendDlgItemMessageA(ToHwnd(dialog), control, PBM_SETSTEP, static_cast<WPARAM>(step), 0);
}

void Win32Ui::StepProgress(ui::WindowHandle dialog, int control) {
  // Moves by the amount set with SetProgressStep, and starts over from the minimum when it passes
  // the end of the range.
  SendDlgItemMessageA(ToHwnd(dialog), control, PBM_STEPIT, 0, 0);
}

void Win32Ui::EnableControl(ui::WindowHandle dialog, int control, bool enabled) {
  EnableWindow(GetDlgItem(ToHwnd(dialog), control), enabled ? TRUE : FALSE);
}

void Win32Ui::SetControlText(ui::WindowHandle dialog, int control, const std::string& text) {
  SetDlgItemTextA(ToHwnd(dialog), control, text.c_str());
}

std::string Win32Ui::ControlText(ui::WindowHandle dialog, int control, size_t maxLength) {
  // One character more than asked for, to hold the terminator.
  std::string text(maxLength + 1, '\0');
  const UINT length =
      GetDlgItemTextA(ToHwnd(dialog), control, text.data(), static_cast<int>(text.size()));
  // The copy stops one short of the buffer, so at most maxLength characters come back.
  text.resize(length);
  return text;
}

void Win32Ui::AddListLine(ui::WindowHandle dialog, int control, const std::string& line) {
  // Goes to the end of the list, or to its sorted place if the list box has the sort style.
  SendDlgItemMessageA(ToHwnd(dialog), control, LB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(line.c_str()));
}

void Win32Ui::InsertComboItem(ui::WindowHandle dialog, int control, int index,
                              const std::string& text) {
  // An index of -1 appends. The item stays where it is put, even in a sorted combo box.
  SendDlgItemMessageA(ToHwnd(dialog), control, CB_INSERTSTRING, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32Ui::SetComboSelection(ui::WindowHandle dialog, int control, int index) {
  // An index of -1 clears the selection. The control sends no notification for this, so
  // SelectionChange is not called.
  SendDlgItemMessageA(ToHwnd(dialog), control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int Win32Ui::ComboSelection(ui::WindowHandle dialog, int control) {
  const LRESULT selected = SendDlgItemMessageA(ToHwnd(dialog), control, CB_GETCURSEL, 0, 0);
  return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

bool Win32Ui::HasSystemMenu(ui::WindowHandle window) {
  // FALSE asks for the window's own copy of the menu, which can be changed; TRUE would reset it to
  // the default.
  return GetSystemMenu(ToHwnd(window), FALSE) != nullptr;
}

void Win32Ui::AppendSystemMenuSeparator(ui::WindowHandle window) {
  AppendMenuA(GetSystemMenu(ToHwnd(window), FALSE), MF_SEPARATOR, 0, nullptr);
}

void Win32Ui::AppendSystemMenuItem(ui::WindowHandle window, uint32_t command,
                                   const std::string& text) {
  // The command comes back through WM_SYSCOMMAND, so it should be below 0xF000, where the system's
  // own commands begin, with its low four bits zero.
  AppendMenuA(GetSystemMenu(ToHwnd(window), FALSE), MF_STRING, command, text.c_str());
}

std::string Win32Ui::LoadString(int id) {
  std::string text(kMaxStringResource, '\0');
  const int length = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text.data(),
                                 static_cast<int>(text.size()));
  // A missing id gives an empty string; a text longer than 1023 characters is cut there.
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

int Win32Ui::ShowMessageBox(ui::WindowHandle owner, const std::string& text,
                            const std::string& caption, ui::MessageBoxStyle style) {
  UINT flags = MB_OK;
  if (style.icon == ui::MessageBoxIcon::kError) flags |= MB_ICONERROR;
  if (style.topmost) flags |= MB_TOPMOST;
  // A null caption makes the system show its default title, which an empty string would not.
  return MessageBoxA(ToHwnd(owner), text.c_str(), caption.empty() ? nullptr : caption.c_str(),
                     flags);
}

}  // namespace platform
