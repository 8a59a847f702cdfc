#include "tools/touchrig/LabelPlacer.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace touchrig {
namespace {

// Advance widths of DejaVu Sans, the widest of the fonts the picture names, in 1/2048 em, for
// the printable ASCII characters from the space on.
constexpr std::array<uint16_t, 95> kAdvance = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
// Any other character (an arrow, a times sign, a replacement character) counts as this wide.
constexpr uint16_t kOtherAdvance = 1716;
// The bold face is at most this much wider.
constexpr double kBoldWidening = 1.16;
// Room kept between two labels.
constexpr double kGap = 2.0;

}  // namespace

std::optional<LabelPlacer::Box> LabelPlacer::Place(const std::vector<Box>& candidates) {
  for (const Box& box : candidates) {
    if (box.left >= bounds_.left && box.top >= bounds_.top && box.right <= bounds_.right &&
        box.bottom <= bounds_.bottom && Free(box)) {
      taken_.push_back(box);
      return box;
    }
  }
  return std::nullopt;
}

bool LabelPlacer::Free(const Box& box) const {
  return std::none_of(taken_.begin(), taken_.end(), [&box](const Box& other) {
    return box.left < other.right + kGap && other.left < box.right + kGap &&
           box.top < other.bottom + kGap && other.top < box.bottom + kGap;
  });
}

double LabelPlacer::TextWidth(std::string_view text, double size, bool bold) {
  double units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      units += kAdvance[byte - 0x20];
    } else if ((byte & 0xC0) != 0x80) {  // a UTF-8 sequence counts once, at its lead byte
      units += kOtherAdvance;
    }
  }
  return units / 2048.0 * size * (bold ? kBoldWidening : 1.0);
}

}  // namespace touchrig
