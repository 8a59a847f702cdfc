#pragma once

namespace platform {

// Limits where Windows looks for a library named without a folder, for the rest of the process,
// to System32: not the program's own folder nor the current directory, which on a setup medium or
// a share may hold a library anybody planted. Called first thing in every program, before
// anything can load a library. True when the search is System32 only; false on a Windows too old
// to say so, where only the current directory is taken out of the search.
bool LimitLibrarySearch();

}  // namespace platform
