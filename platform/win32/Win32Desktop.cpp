/*
 * Passes the double-click settings and the pause straight to one Win32 call each. Nothing is
 * cached, and the setters drop the system's result, so a caller learns of a refusal only by
 * reading the setting back.
 */
#include "platform/win32/Win32Desktop.h"

#include "platform/win32/WindowsHeaders.h"

namespace platform {

int32_t Win32Desktop::DoubleClickWidth() { return GetSystemMetrics(SM_CXDOUBLECLK); }

int32_t Win32Desktop::DoubleClickHeight() { return GetSystemMetrics(SM_CYDOUBLECLK); }

uint32_t Win32Desktop::DoubleClickTime() { return GetDoubleClickTime(); }

// SPIF_SENDCHANGE alone: every window hears of it, the user profile keeps its own value.
void Win32Desktop::SetDoubleClickWidth(int32_t pixels) {
  SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, static_cast<UINT>(pixels), nullptr, SPIF_SENDCHANGE);
}

void Win32Desktop::SetDoubleClickHeight(int32_t pixels) {
  SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, static_cast<UINT>(pixels), nullptr,
                        SPIF_SENDCHANGE);
}

// Without the leading :: the name would find this method itself and recurse without end.
void Win32Desktop::SetDoubleClickTime(uint32_t milliseconds) { ::SetDoubleClickTime(milliseconds); }

void Win32Desktop::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace platform
