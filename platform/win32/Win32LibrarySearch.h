#pragma once

#include "platform/win32/WindowsHeaders.h"

namespace platform {

// Limits where Windows looks for a library named without a folder, for the rest of the process,
// to System32: not the program's own folder nor the current directory, which on a setup medium or
// a share may hold a library anybody planted. Called first thing in every program, before
// anything can load a library. True when the search is System32 only; false on a Windows too old
// to say so, where only the current directory is taken out of the search.
bool LimitLibrarySearch();

// A library of Windows' own, `name` taken from the system folder only, and the libraries it needs
// from there too; null when it cannot be loaded. The caller frees it. The programs import only
// libraries that Windows always takes from its system folder and load any other this way, since
// an imported library is looked for before the search can be limited.
HMODULE LoadSystemLibrary(const char* name);

}  // namespace platform
