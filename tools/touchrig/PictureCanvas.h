#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tools/touchrig/LabelPlacer.h"

namespace touchrig {

// Where the picture's SVG is drawn: shapes under texts, and a record of the box of every card,
// mark and line of text, so that the layout can be checked without a renderer.
class PictureCanvas {
 public:
  struct Item {
    enum class Kind { kCard, kMark, kText };
    Kind kind;
    LabelPlacer::Box box;
    std::string text;    // a text's line; a mark's or card's first line
    bool fault = false;  // a mark needing attention
    bool sign = false;   // a mark carries the warning sign
  };
  struct TextStyle {
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool end = false;  // x is where the text ends
    std::string fill = "#1a1a1a";
    bool halo = false;  // a white rim, for text over shapes of any colour
  };

  // A screen where it belongs is light; one needing attention dark, with a sign.
  static constexpr const char* kGoodFill = "#dcebf7";
  static constexpr const char* kGoodStroke = "#8db4dc";
  static constexpr const char* kFaultFill = "#7a1212";
  static constexpr const char* kFaultStroke = "#3d0000";
  static constexpr std::array<const char*, 2> kGoodColours = {kGoodFill, kGoodStroke};
  static constexpr std::array<const char*, 2> kFaultColours = {kFaultFill, kFaultStroke};

  // DejaVu Sans first: the text widths are measured in it.
  static constexpr const char* kFont =
      "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\"";
  // DejaVu Sans rises this share of the size above the baseline, and falls this share below.
  static constexpr double kAscent = 0.93;
  static constexpr double kDescent = 0.24;
  // A warning sign or a tick, drawn this wide at the start of a mark.
  static constexpr double kSignWidth = 13;

  // Rig texts as XML character data; control characters become the replacement character.
  static std::string Xml(std::string_view text);
  // Breaks `text` at its spaces (a word longer than a line at its characters) into lines no
  // wider than `width` at `size`.
  static std::vector<std::string> Wrap(std::string_view text, double size, bool bold, double width);

  void Shape(const std::string& svg) { shapes_ += svg; }
  void Rect(const LabelPlacer::Box& box, const std::string& attributes);
  // A line of text on the baseline y; returns its box.
  LabelPlacer::Box Text(double x, double y, std::string_view text, const TextStyle& style);
  // Raw text elements of the legend, with the box of each line.
  void RawText(const std::string& svg, const LabelPlacer::Box& box, std::string text);
  void Card(const LabelPlacer::Box& box, const std::string& attributes, std::string title);
  // A mark: light with a tick, or dark with a warning sign.
  void Mark(const LabelPlacer::Box& box, bool fault, std::string title);

  const std::vector<Item>& Items() const { return items_; }
  std::string Svg(int width, int height) const;

 private:
  std::string shapes_;
  std::string texts_;
  std::vector<Item> items_;
};

// printf into a std::string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

}  // namespace touchrig
