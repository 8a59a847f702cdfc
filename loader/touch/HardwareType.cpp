#include "loader/touch/HardwareType.h"

#include <algorithm>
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

// The screen's answer to the size query (response bytes 3 and 4) for each size it reports.
struct SizeAnswer {
  uint8_t width;
  uint8_t height;
  uint32_t flag;
};
constexpr std::array<SizeAnswer, 3> kSizeAnswers = {{
    {0x27, 0x1E, kSize12},
    {0x30, 0x24, kSize15},
    {0x35, 0x2A, kSize17},
}};

// A screen whose size was never identified (flags 16, or an interface without a size) still
// needs a readable text, in the report and as a drop-down item that must not be blank: it reads
// "unknown size " where the inches would stand, so the interface still follows it.
constexpr std::string_view kUnknownSizeText = "unknown size ";

}  // namespace

uint32_t HardwareType::SizeFlag(uint8_t width, uint8_t height) {
  for (const SizeAnswer& answer : kSizeAnswers) {
    if (width == answer.width && height == answer.height) return answer.flag;
  }
  return 0;
}

bool HardwareType::Identifiable(uint32_t sizeFlag) {
  return std::any_of(kSizeAnswers.begin(), kSizeAnswers.end(),
                     [sizeFlag](const SizeAnswer& answer) { return answer.flag == sizeFlag; });
}

uint32_t HardwareType::InterfaceFlag(int32_t diagnostics) {
  if (diagnostics == halvo::kDiagnosticsUsb) return kUsb;
  if (diagnostics == halvo::kDiagnosticsSerial) return kSerial;
  return 0;
}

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
