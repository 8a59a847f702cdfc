/*
 * Spells the calibration keys from a screen's hardware flags and tells how the number under a key
 * is held. One function joins size and interface into a prefix; the full key list runs it over
 * each pair, so both spell keys alike.
 */
#include "loader/touch/ConfigKeys.h"

#include "loader/touch/HardwareType.h"
#include "loader/touch/TouchScreenRecord.h"

namespace loader {

std::string ConfigKeys::CalibrationPrefix(uint32_t hardwareFlags) {
  const std::string_view size = HardwareType(hardwareFlags).SizeCode();
  // An empty prefix must not be joined to a field: FindKey matches substrings, so "_HALVODX" alone
  // would take any size's line.
  if (size.empty()) return {};
  if (hardwareFlags & kSerial) return std::string(size) + "SERIAL";
  if (hardwareFlags & kUsb) return std::string(size) + "USB";
  return {};
}

std::vector<std::string> ConfigKeys::CalibrationPrefixes() {
  std::vector<std::string> prefixes;
  for (uint32_t size : {kSize12, kSize15, kSize17, kSize19}) {
    for (uint32_t bus : {kSerial, kUsb}) {
      prefixes.push_back(CalibrationPrefix(size | bus));
    }
  }
  return prefixes;
}

bool ConfigKeys::Readable(std::string_view key) {
  for (uint32_t size : {kSize12, kSize15, kSize17, kSize19}) {
    // No size answer maps to 19, so "19USB_XYSWAP" gives false and "15USB_XYSWAP" true.
    if (key.starts_with(HardwareType(size).SizeCode())) return HardwareType::Identifiable(size);
  }
  return true;  // a common key
}

// As LoadScreenConfig stores them: the double-click time is unsigned, the mouse mode 16 bits,
// every other field signed.
ConfigKeys::Field ConfigKeys::FieldOf(std::string_view key) {
  if (key == kDoubleClickSpeed) return Field::kUnsigned;
  if (key == kTouchMode) return Field::kLow16Bits;
  return Field::kSigned;
}

// The file's 4294967295 is held as -1 when signed, 65535 in the low 16 bits, and unchanged when
// unsigned.
int64_t ConfigKeys::Held(Field field, uint32_t value) {
  switch (field) {
    case Field::kSigned:
      return static_cast<int32_t>(value);
    case Field::kLow16Bits:
      return value & 0xFFFF;
    default:
      return value;
  }
}

std::vector<std::string> ConfigKeys::All() {
  std::vector<std::string> keys(kCommon.begin(), kCommon.end());
  for (const std::string& prefix : CalibrationPrefixes()) {
    for (std::string_view field : kCalibrationFields) keys.push_back(prefix + std::string(field));
  }
  return keys;
}

}  // namespace loader
