#pragma once

// What every fuzz target checks with: a broken property names itself and aborts, so libFuzzer
// keeps the input as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace fuzz {

inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs `read`, which may fail only with `Documented`; passes that to `onFault` and reports
// whether `read` succeeded. Anything else thrown is a fault of the reader.
template <typename Documented, typename Read, typename OnFault>
bool OnlyThrows(Read&& read, OnFault&& onFault) {
  try {
    read();
    return true;
  } catch (const Documented& fault) {
    onFault(fault);
    return false;
  } catch (const std::exception& other) {
    std::fprintf(stderr, "undocumented exception: %s\n", other.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "undocumented exception of an unknown type\n");
    std::abort();
  }
}

}  // namespace fuzz
