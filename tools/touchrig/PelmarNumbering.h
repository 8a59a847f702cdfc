#pragma once

#include <cstdint>
#include <string>

namespace touchrig {

// Screens and displays named as Pelmar's own messages name them ("touch screen 1" for the
// driver's screen 0), so that the picture, its legend and Pelmar's error boxes agree. Displays
// follow the same count, in the order the platform enumerates them.
class PelmarNumbering {
 public:
  static std::string Screen(int64_t index) { return "touch screen " + std::to_string(index + 1); }
  static std::string Display(int64_t index) { return "display " + std::to_string(index + 1); }
};

}  // namespace touchrig
