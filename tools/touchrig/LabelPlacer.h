#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace touchrig {

// Where the picture's labels go: each takes the first free spot of those offered, inside the
// picture and clear of every label and mark taken before it. A label that finds none is left to
// the legend.
class LabelPlacer {
 public:
  struct Box {
    double left;
    double top;
    double right;
    double bottom;
  };

  explicit LabelPlacer(const Box& bounds) : bounds_(bounds) {}

  // A mark no label may cover.
  void Reserve(const Box& box) { taken_.push_back(box); }
  // The first candidate inside the bounds and clear of everything taken; it is taken.
  std::optional<Box> Place(const std::vector<Box>& candidates);

  // The width `text` takes at `size`, as the widest of the picture's fonts draws it.
  static double TextWidth(std::string_view text, double size, bool bold = false);

 private:
  bool Free(const Box& box) const;

  Box bounds_;
  std::vector<Box> taken_;
};

}  // namespace touchrig
