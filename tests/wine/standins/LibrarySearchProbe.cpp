// LibrarySearchProbe.exe [limited] LIBRARY...: loads each library by its name alone, as a program
// does that has not limited where Windows looks for it (with "limited" first: after limiting the
// search as the suite's programs do), and ends with the number of libraries it loaded, or with
// kNotLimited when the search could not be limited to System32.

#include <cstring>

#include "platform/win32/Win32LibrarySearch.h"
#include "platform/win32/WindowsHeaders.h"

constexpr int kNotLimited = 100;

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "limited") == 0) {
    if (!platform::LimitLibrarySearch()) return kNotLimited;
    first = 2;
  }
  int loaded = 0;
  for (int k = first; k < argc; ++k) {
    if (LoadLibraryA(argv[k]) != nullptr) ++loaded;
  }
  return loaded;
}
