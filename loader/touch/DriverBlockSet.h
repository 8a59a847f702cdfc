#pragma once

#include <cstdint>

namespace loader {

// The settings a touch screen record exchanges with the driver, one get and one set each.
enum class DriverBlock : uint8_t {
  kBoundary,
  kBeep,
  kDragDelay,
  kMouseMode,
  kRightClickOnHold,
  kCalibration,
};

// Some of a record's driver blocks: those the driver gave when the record was read.
class DriverBlockSet {
 public:
  void Add(DriverBlock block) { bits_ |= Bit(block); }
  bool Has(DriverBlock block) const { return (bits_ & Bit(block)) != 0; }

 private:
  static uint32_t Bit(DriverBlock block) { return 1u << static_cast<uint32_t>(block); }

  uint32_t bits_ = 0;
};

}  // namespace loader
