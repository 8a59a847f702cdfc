// Compiled and linked as every Windows image is, and never shipped: fortified_calls reads in it
// what the toolchain makes of copies into a buffer of known size whose length only the run knows.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char copy[16] = {};
  const char* text = argc > 1 ? argv[1] : "";
  std::memcpy(copy, text, std::strlen(text));
  std::strcpy(copy, text);
  std::puts(copy);
  return 0;
}
