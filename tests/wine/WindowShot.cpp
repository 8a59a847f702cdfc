/*
 * Copies the part of the screen that a window covers when the object is built; later calls work on
 * that copy, not on the window. Header describes the same 24-bit layout to GetDIBits, which fills
 * the rows, and to Save, so the rows go into the file unchanged. A window whose rectangle cannot
 * be read or is empty leaves the size at zero and no rows, which Save reports as false.
 */
#include "tests/wine/WindowShot.h"

#include <fstream>
#include <set>

namespace wine_tests {
namespace {

BITMAPINFOHEADER Header(int width, int height, size_t imageSize) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;  // positive: bottom-up
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(imageSize);
  return header;
}

}  // namespace

// Copied from the screen rather than printed by the window, so the shot is what a user sees,
// the children's painting included.
WindowShot::WindowShot(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return;
  width_ = rect.right - rect.left;
  height_ = rect.bottom - rect.top;
  if (width_ <= 0 || height_ <= 0) {
    width_ = height_ = 0;
    return;
  }
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width_, height_);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width_, height_, screen, rect.left, rect.top, SRCCOPY);
  // GetDIBits requires a bitmap that is not selected into a device context, so it is taken out
  // before its rows are read.
  SelectObject(memory, old);

  // Stride rounds a row up to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  rows_.resize(Stride() * static_cast<size_t>(height_));
  BITMAPINFO info{};
  info.bmiHeader = Header(width_, height_, rows_.size());
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height_), rows_.data(), &info, DIB_RGB_COLORS);

  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

size_t WindowShot::DistinctColours() const {
  std::set<uint32_t> colours;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = rows_.data() + Stride() * static_cast<size_t>(y);
    // Stops at the last pixel, so the padding bytes after it are not counted as a colour.
    for (int x = 0; x < width_; ++x) {
      const uint8_t* p = row + 3 * x;
      colours.insert(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16);
    }
  }
  return colours.size();
}

bool WindowShot::Save(const std::string& path) const {
  if (rows_.empty()) return false;
  const BITMAPINFOHEADER info = Header(width_, height_, rows_.size());
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = static_cast<DWORD>(file.bfOffBits + rows_.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  out.write(reinterpret_cast<const char*>(rows_.data()),
            static_cast<std::streamsize>(rows_.size()));
  return static_cast<bool>(out);
}

}  // namespace wine_tests
