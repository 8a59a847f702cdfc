#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace loader {

// A screen's size and interface as its HardwareFlags give them: the first size bit set, in the
// order 12, 15, 17, 19 inches, and the serial interface before USB.
class HardwareType {
 public:
  explicit HardwareType(uint32_t hardwareFlags) : flags_(hardwareFlags) {}

  // The size bit a screen's answer to the size query (response bytes 3 and 4) stands for; 0 for
  // an answer that names no size.
  static uint32_t SizeFlag(uint8_t width, uint8_t height);
  // Whether some answer to the size query stands for this size bit: not every size the readers
  // accept is one the query reports.
  static bool Identifiable(uint32_t sizeFlag);
  // The interface bit the diagnostics value stands for (1 USB, 2 serial); 0 for anything else.
  static uint32_t InterfaceFlag(int32_t diagnostics);

  // "12", "15", "17" or "19"; empty when no size bit is set.
  std::string_view SizeCode() const;
  // What people read: the size text ("15\" ", inch sign and blank) followed directly by the
  // interface ("RS-232", "USB", or nothing), e.g. "15\" USB".
  std::string Text() const;

 private:
  uint32_t flags_;
};

}  // namespace loader
