#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loader {

// The keys the load looks up in the configuration file.
class ConfigKeys {
 public:
  // Common keys, decimal, read for every screen.
  static constexpr std::string_view kBeeperFunction = "Beeper Function";
  static constexpr std::string_view kFrequency = "Frequency";
  static constexpr std::string_view kDuration = "Duration";
  static constexpr std::string_view kDoubleClickArea = "Double Click Area";
  static constexpr std::string_view kDoubleClickSpeed = "Double Click Speed";
  static constexpr std::string_view kTouchMode = "Touch Mode";
  static constexpr std::array<std::string_view, 6> kCommon = {
      kBeeperFunction, kFrequency, kDuration, kDoubleClickArea, kDoubleClickSpeed, kTouchMode};

  // Calibration keys, hexadecimal: a screen's prefix (size and interface) and one of these.
  static constexpr std::string_view kHalvoDx = "_HALVODX";
  static constexpr std::string_view kHalvoDy = "_HALVODY";
  static constexpr std::string_view kOffsetX = "_OFFSETX";
  static constexpr std::string_view kOffsetY = "_OFFSETY";
  static constexpr std::string_view kXySwap = "_XYSWAP";
  static constexpr std::array<std::string_view, 5> kCalibrationFields = {
      kHalvoDx, kHalvoDy, kOffsetX, kOffsetY, kXySwap};

  // The calibration keys' prefix for a screen's size and interface, e.g. "15USB"; empty when
  // either was not identified.
  static std::string CalibrationPrefix(uint32_t hardwareFlags);
  // The prefix of every size and interface a screen can have ("12SERIAL", ...).
  static std::vector<std::string> CalibrationPrefixes();
  // Whether a screen can ever read a key, or the keys of a prefix: a calibration key's size must
  // be one that the size query identifies.
  static bool Readable(std::string_view key);

  // How the setting a key makes holds the file's unsigned 32-bit number.
  enum class Field {
    kSigned,    // a signed 32-bit field: 2^31 and more arrive negative
    kUnsigned,  // the number as it is
    kLow16Bits  // only the low 16 bits
  };
  static Field FieldOf(std::string_view key);
  // What a setting of that kind holds when the file gives `value`.
  static int64_t Held(Field field, uint32_t value);
  // Every key the load can look up.
  static std::vector<std::string> All();
};

}  // namespace loader
