#include "loader/touch/HardwareType.h"

#include <array>

#include "loader/touch/TouchScreenRecord.h"

namespace loader {
namespace {

struct SizeBit {
  uint32_t flag;
  std::string_view code;
};
constexpr std::array<SizeBit, 4> kSizeBits = {{
    {kSize12, "12"},
    {kSize15, "15"},
    {kSize17, "17"},
    {kSize19, "19"},
}};

// A screen whose size was never identified (flags 16, or an interface without a size) still
// needs a readable text, in the report and as a drop-down item that must not be blank: it reads
// "unknown size " where the inches would stand, so the interface still follows it.
constexpr std::string_view kUnknownSizeText = "unknown size ";

}  // namespace

std::string_view HardwareType::SizeCode() const {
  for (const SizeBit& bit : kSizeBits) {
    if ((flags_ & bit.flag) != 0) return bit.code;
  }
  return {};
}

std::string HardwareType::Text() const {
  const std::string_view code = SizeCode();
  std::string text = code.empty() ? std::string(kUnknownSizeText) : std::string(code) + "\" ";
  if ((flags_ & kSerial) != 0) {
    text += "RS-232";
  } else if ((flags_ & kUsb) != 0) {
    text += "USB";
  }
  return text;
}

}  // namespace loader
