#pragma once

// The system headers the adapters use. <windows.h> maps names such as SetWindowText and
// LoadString to their 8-bit versions by macro, which would rename the ports' methods of the
// same names; the adapters call the "A" functions by their full names instead.

// clang-format off
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <shlobj.h>
// clang-format on

#undef LoadString
#undef SetWindowText
#undef SetCurrentDirectory
