#pragma once

// A dialog template as the resource compiler builds it: positions and sizes in dialog units,
// styles with the statement defaults applied.

#include <cstdint>
#include <span>
#include <string_view>

namespace sim {

struct ControlTemplate {
  int id;
  std::string_view class_name;  // "Button", "Static", "Edit", "ListBox", "ComboBox", or given
  std::string_view text;        // an icon's resource ordinal reads "#128"
  uint32_t style;
  uint32_t exstyle;
  int x;
  int y;
  int cx;
  int cy;
  bool visible;  // WS_VISIBLE
};

struct DialogTemplate {
  int id;
  std::string_view caption;
  uint32_t style;
  uint32_t exstyle;
  std::string_view font_name;
  int font_size;
  int x;
  int y;
  int cx;
  int cy;
  std::span<const ControlTemplate> controls;  // in template (tab) order
};

struct StringResource {
  int id;
  std::string_view text;
};

}  // namespace sim
