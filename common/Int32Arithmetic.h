#pragma once

// The 32-bit integer arithmetic of coordinates and driver words: sums and differences are taken
// in 64 bits and wrap back to 32, as the platform's registers would, instead of overflowing.

#include <cstdint>

namespace common {

inline int32_t Wrap32(int64_t value) { return static_cast<int32_t>(value); }

inline int32_t Abs32(int32_t value) { return Wrap32(value < 0 ? -int64_t{value} : value); }

}  // namespace common
