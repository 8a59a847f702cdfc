#pragma once

// What a resource script defines that the simulated window system needs: dialog templates with
// their controls, and the string table.

#include <cstdint>
#include <string>
#include <vector>

namespace rcgen {

struct RcControl {
  int id = 0;
  std::string class_name;
  std::string text;
  uint32_t style = 0;
  uint32_t exstyle = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  bool Visible() const { return (style & 0x10000000u) != 0; }  // WS_VISIBLE
};

struct RcDialog {
  int id = 0;
  std::string caption;
  uint32_t style = 0;
  uint32_t exstyle = 0;
  std::string font_name;
  int font_size = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::vector<RcControl> controls;
};

struct RcString {
  int id = 0;
  std::string text;
};

struct ResourceScript {
  std::vector<RcDialog> dialogs;
  std::vector<RcString> strings;
};

}  // namespace rcgen
