#include "loader/touch/ConfigKeys.h"

#include "loader/touch/HardwareType.h"
#include "loader/touch/TouchScreenRecord.h"

namespace loader {

std::string ConfigKeys::CalibrationPrefix(uint32_t hardwareFlags) {
  const std::string_view size = HardwareType(hardwareFlags).SizeCode();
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

std::vector<std::string> ConfigKeys::All() {
  std::vector<std::string> keys(kCommon.begin(), kCommon.end());
  for (const std::string& prefix : CalibrationPrefixes()) {
    for (std::string_view field : kCalibrationFields) keys.push_back(prefix + std::string(field));
  }
  return keys;
}

}  // namespace loader
