/*
 * Gathers an SVG picture as markup, and beside it a list of items with the box and wording of the
 * texts, cards and marks drawn. Shapes and texts grow in separate strings that Svg joins shapes
 * first, so texts lie over shapes whatever the order of the drawing calls. Wrapping and text boxes
 * both rely on LabelPlacer's width estimate, so a line that Wrap accepts gets a box within the
 * same width.
 */
#include "tools/touchrig/PictureCanvas.h"

#include <cstdarg>
#include <cstdio>

#include "sim/driver/ByteEscapedUtf8.h"

namespace touchrig {
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring call uses up the first argument list, so the writing call needs a copy made
  // beforehand.
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A format that fails reports a negative size and yields an empty string.
  std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// Control characters have no place in XML 1.0 at all; they become the replacement character
// rather than an SVG no renderer will open. Bytes that are not UTF-8 are the rig's escapes, as
// in the rig.
std::string PictureCanvas::Xml(std::string_view text) {
  std::string out;
  // Encoding comes before escaping, so the characters it writes are escaped for XML too.
  for (const char c : sim::ByteEscapedUtf8::Encode(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Line feeds and carriage returns are replaced as well; the tab is the one control
        // character below 0x20 that stays.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::vector<std::string> PictureCanvas::Wrap(std::string_view text, double size, bool bold,
                                             double width) {
  // Starting with one empty line keeps back() valid, and makes empty text come back as one empty
  // line.
  std::vector<std::string> lines(1);
  const auto fits = [&](const std::string& line) {
    return LabelPlacer::TextWidth(line, size, bold) <= width;
  };
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // Two spaces in a row give an empty word, which adds a space to a line that has text, if it
    // fits, and nothing to an empty line.
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    const std::string joined =
        lines.back().empty() ? std::string(word) : lines.back() + " " + std::string(word);
    if (fits(joined)) {
      lines.back() = joined;
      continue;
    }
    // The word did not fit behind the text, so it starts a new line; if it fits there whole, the
    // loop below simply rebuilds it piece by piece.
    if (!lines.back().empty()) lines.emplace_back();
    // A word wider than a line goes on in pieces, never splitting a UTF-8 sequence.
    for (size_t k = 0; k < word.size();) {
      size_t next = k + 1;
      while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
      const std::string longer = lines.back() + std::string(word.substr(k, next - k));
      // An empty line takes a character even if that alone is too wide, so no blank line comes
      // before it.
      if (!lines.back().empty() && !fits(longer)) {
        lines.emplace_back(word.substr(k, next - k));
      } else {
        lines.back() = longer;
      }
      k = next;
    }
  }
  return lines;
}

void PictureCanvas::Rect(const LabelPlacer::Box& box, const std::string& attributes) {
  shapes_ += Format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" %s/>\n", box.left,
                    box.top, box.right - box.left, box.bottom - box.top, attributes.c_str());
}

LabelPlacer::Box PictureCanvas::Text(double x, double y, std::string_view text,
                                     const TextStyle& style) {
  const double width = LabelPlacer::TextWidth(text, style.size, style.bold);
  // With `end` set, x is the right edge: x 200 and width 60 give a box from 140, while the markup
  // keeps 200 and anchors the text at its end.
  const double left = style.end ? x - width : x;
  // y is the baseline, so the box reaches above it by the ascent and below it by the descent, both
  // scaled by the font size.
  const LabelPlacer::Box box{left, y - kAscent * style.size, left + width,
                             y + kDescent * style.size};
  texts_ +=
      Format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" %s fill=\"%s\"%s%s%s%s>", x, y,
             style.size, kFont, style.fill.c_str(), style.bold ? " font-weight=\"bold\"" : "",
             style.italic ? " font-style=\"italic\"" : "", style.end ? " text-anchor=\"end\"" : "",
             style.halo ? " stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\"" : "") +
      Xml(text) + "</text>\n";
  // The item keeps the text as given; the escaped form goes into the markup alone.
  items_.push_back({Item::Kind::kText, box, std::string(text)});
  return box;
}

void PictureCanvas::RawText(const std::string& svg, const LabelPlacer::Box& box, std::string text) {
  // The markup goes in unescaped and the box unmeasured: the caller must have escaped the one and
  // made the other fit it.
  texts_ += svg;
  items_.push_back({Item::Kind::kText, box, std::move(text)});
}

void PictureCanvas::Card(const LabelPlacer::Box& box, const std::string& attributes,
                         std::string title) {
  // The title goes into the item list and is not drawn; a caller that wants it visible adds a
  // text.
  Rect(box, attributes);
  items_.push_back({Item::Kind::kCard, box, std::move(title)});
}

// The sign sits at the mark's top left, over the first line: a triangle with an exclamation mark
// for a fault, a tick otherwise, so that neither depends on colour.
void PictureCanvas::Mark(const LabelPlacer::Box& box, bool fault, std::string title) {
  Rect(box, Format("fill=\"%s\" stroke=\"%s\" stroke-width=\"1.5\" rx=\"3\"",
                   fault ? kFaultFill : kGoodFill, fault ? kFaultStroke : kGoodStroke));
  const double x = box.left + 4;
  const double y = box.top + 4;
  if (fault) {
    // The triangle is 13 wide with its tip in the middle, where the exclamation mark's strokes
    // stand, at x + 6.5. A box at 100, 50 puts the base at height 66 and the tip at 110.5, 54.5.
    shapes_ += Format(
        "<path d=\"M %.1f %.1f l 6.5 -11.5 l 6.5 11.5 z\" fill=\"#ffffff\"/>\n"
        "<path d=\"M %.1f %.1f v 4.5 M %.1f %.1f v 1.6\" stroke=\"%s\" stroke-width=\"1.8\"/>\n",
        x, y + 12, x + 6.5, y + 3.8, x + 6.5, y + 9.4, kFaultFill);
  } else {
    shapes_ += Format(
        "<path d=\"M %.1f %.1f l 4 4 l 8 -9\" fill=\"none\" stroke=\"#1f4e79\" "
        "stroke-width=\"2.2\"/>\n",
        x, y + 6.5);
  }
  items_.push_back({Item::Kind::kMark, box, std::move(title), fault, fault});
}

std::string PictureCanvas::Svg(int width, int height) const {
  // Shapes and texts are appended outside Format, so a percent sign in a label is not taken for a
  // conversion.
  return Format(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
             "viewBox=\"0 0 %d %d\">\n"
             "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n",
             width, height, width, height, width, height) +
         shapes_ + texts_ + "</svg>\n";
}

}  // namespace touchrig
