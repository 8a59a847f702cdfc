#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/WindowsHeaders.h"

namespace wine_tests {

// What the screen shows of a window, as 24-bit pixels, savable as a .bmp file.
class WindowShot {
 public:
  explicit WindowShot(HWND window);

  int Width() const { return width_; }
  int Height() const { return height_; }
  size_t DistinctColours() const;
  bool Save(const std::string& path) const;

 private:
  size_t Stride() const { return (static_cast<size_t>(width_) * 3 + 3) & ~size_t{3}; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rows_;  // bottom-up, each padded to four bytes, as the file keeps them
};

}  // namespace wine_tests
