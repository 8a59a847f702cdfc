#include "tools/touchrig/DesktopPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "loader/touch/HardwareType.h"
#include "sim/driver/ByteEscapedUtf8.h"

namespace touchrig {
namespace {

constexpr const char* kFont = "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\"";
constexpr const char* kHalo = "stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\"";
constexpr const char* kOutlineColour = "#3b4a5a";
constexpr const char* kBoundaryOutline = "#c46a00";
constexpr const char* kFaultColour = "#c0392b";
// An average glyph of the sans fonts is about this share of the font size wide.
constexpr double kGlyphWidth = 0.6;
constexpr int kLegendFont = 12;
constexpr int kLegendLine = 17;
// Beyond this many groups of touch points the dots shrink. A label names at most this many of
// its prompts' decisions, else counts them.
constexpr size_t kMostTouchGroups = 16;
constexpr size_t kMostDecisionsNamed = 3;
constexpr double kTouchRadius = 5.0;
constexpr double kTouchFont = 12;
// Lines of a label are this many font sizes apart.
constexpr double kLineStep = 1.3;
// A display's labels keep to its upper part, its boundaries' to their lower part, and no label
// covers a display's middle: there the fill tells a primary display, a boundary and a misaligned
// one apart.
constexpr double kUpperPart = 0.45;
constexpr double kLowerPart = 0.4;
// Smaller boundaries (an identification band on a large desktop) are drawn this big, to be seen.
constexpr double kSmallestBoundary = 3.0;

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// Rig texts as XML character data. Control characters have no place in XML 1.0 at all; they
// become the replacement character rather than an SVG no renderer will open. Bytes that are not
// UTF-8 are the rig's escapes, as in the rig.
std::string Xml(std::string_view text) {
  std::string out;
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
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The largest font up to `largest` at which `lines` lines, the widest `widthAtOne` wide at size 1,
// fit the box with a little room.
double FitFont(double width, double height, double widthAtOne, size_t lines, double largest) {
  const double byWidth = 0.9 * width / std::max(widthAtOne, 1e-9);
  const double byHeight = height / (kLineStep * static_cast<double>(lines) + 0.6);
  return std::min({byWidth, byHeight, largest});
}

double WidestAtOne(const std::vector<std::string>& lines, bool firstBold) {
  double widest = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    widest = std::max(widest, LabelPlacer::TextWidth(lines[k], 1, firstBold && k == 0));
  }
  return widest;
}

std::string Text(double x, double y, double size, std::string_view text,
                 std::string_view extra = "") {
  return Format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" %s %s %.*s>", x, y, size, kFont,
                kHalo, static_cast<int>(extra.size()), extra.data()) +
         Xml(text) + "</text>\n";
}

std::string Rect(double left, double top, double width, double height, std::string_view attrs) {
  return Format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" %.*s/>\n", left, top,
                width, height, static_cast<int>(attrs.size()), attrs.data());
}

std::string Corners(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return Format("(%lld, %lld)\u2013(%lld, %lld)", static_cast<long long>(left),
                static_cast<long long>(top), static_cast<long long>(right),
                static_cast<long long>(bottom));
}

// A label of one or more lines at one size, the first line in bold when `bold`; its box holds
// the white halo around the letters.
struct Label {
  std::vector<std::string> lines;
  double size;
  std::string fill;  // a fill attribute, or nothing for the default black
  bool bold = true;

  static constexpr double kHaloWidth = 1.5;
  double Width() const { return WidestAtOne(lines, bold) * size + 2 * kHaloWidth; }
  // DejaVu Sans rises 0.93 em above the baseline (accents included) and falls 0.24 em below.
  double Height() const {
    return (kLineStep * static_cast<double>(lines.size() - 1) + 1.17) * size + 2 * kHaloWidth;
  }
  LabelPlacer::Box At(double left, double top) const {
    return {left, top, left + Width(), top + Height()};
  }
  LabelPlacer::Box EndingAt(double right, double top) const { return At(right - Width(), top); }
  std::string Svg(const LabelPlacer::Box& box, bool alignRight) const {
    std::string svg;
    for (size_t k = 0; k < lines.size(); ++k) {
      std::string attributes = alignRight ? "text-anchor=\"end\"" : "";
      if (bold && k == 0) attributes += " font-weight=\"bold\"";
      if (!fill.empty()) attributes += " " + fill;
      svg += Text(alignRight ? box.right - kHaloWidth : box.left + kHaloWidth,
                  box.top + kHaloWidth + size * (0.93 + kLineStep * static_cast<double>(k)), size,
                  lines[k], attributes);
    }
    return svg;
  }
};

// A legend row's cell: at its column (x from the row's start), or a little after the cell before
// it (x < 0).
struct Cell {
  double x;
  std::string text;
  std::string attributes;
  bool bold = false;
};

// Lays a legend row out in lines between `left` and `right`: a cell that does not fit on its line
// starts the next one, indented, and a cell longer than a whole line breaks at its spaces. Each
// line is its own text element. Returns how many lines it took.
int Flow(std::string& svg, double left, double right, double top, const std::vector<Cell>& cells) {
  constexpr double kIndent = 24;
  constexpr double kCellGap = 8;
  std::vector<std::string> lines(1);
  double end = left;
  bool empty = true;
  for (const Cell& cell : cells) {
    if (cell.text.empty()) continue;
    std::vector<std::string> pieces{cell.text};
    if (LabelPlacer::TextWidth(cell.text, kLegendFont, cell.bold) > right - left - kIndent) {
      pieces.clear();
      std::string_view rest = cell.text;
      while (!rest.empty()) {
        const size_t space = rest.find(' ');
        pieces.emplace_back(rest.substr(0, space == std::string_view::npos ? rest.size() : space));
        rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
      }
    }
    const double space = LabelPlacer::TextWidth(" ", kLegendFont, cell.bold);
    for (size_t k = 0; k < pieces.size(); ++k) {
      const double width = LabelPlacer::TextWidth(pieces[k], kLegendFont, cell.bold);
      double x = empty ? end : end + (k == 0 ? kCellGap : space);
      if (k == 0 && cell.x >= 0) x = std::max(x, left + cell.x);
      if (!empty && x + width > right) {
        lines.emplace_back();
        x = left + kIndent;
      }
      const std::string attributes = cell.attributes + (cell.bold ? " font-weight=\"bold\"" : "");
      lines.back() +=
          Format("<tspan x=\"%.1f\" %s>", x, attributes.c_str()) + Xml(pieces[k]) + "</tspan>";
      end = x + width;
      empty = false;
    }
  }
  for (size_t k = 0; k < lines.size(); ++k) {
    svg += Format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"%d\" %s>", left,
                  top + kLegendLine * static_cast<double>(k), kLegendFont, kFont) +
           lines[k] + "</text>\n";
  }
  return static_cast<int>(lines.size());
}

}  // namespace

DesktopPicture::DesktopPicture(std::vector<sim::DisplaySetup> displays,
                               std::vector<sim::ScreenSetup> screens,
                               const std::deque<sim::Event>& events)
    : displays_(std::move(displays)),
      screens_(std::move(screens)),
      decisions_(displays_, static_cast<int32_t>(screens_.size()), events) {
  // The desktop spans the origin as well as every display, as the display table counts it.
  for (const sim::DisplaySetup& display : displays_) {
    const Box box = BoxOf(display.rect);
    desktop_ = {std::min(desktop_.left, box.left), std::min(desktop_.top, box.top),
                std::max(desktop_.right, box.right), std::max(desktop_.bottom, box.bottom)};
  }
  const double width = static_cast<double>(std::max<int64_t>(desktop_.right - desktop_.left, 1));
  const double height = static_cast<double>(std::max<int64_t>(desktop_.bottom - desktop_.top, 1));
  // The limiting side spans its room exactly, not as the product of the scale and the size: with
  // the 32-bit x87 unit's wider intermediate precision that product misses the edge.
  const double room = kWidth - 2.0 * kMargin;
  const bool widthLimits = room / width <= kMaxDrawingHeight / height;
  scale_ = widthLimits ? room / width : kMaxDrawingHeight / height;
  left_ = widthLimits ? kMargin : kMargin + (room - width * scale_) / 2.0;
  const int drawn = widthLimits ? static_cast<int>(std::ceil(height * scale_)) : kMaxDrawingHeight;
  drawing_height_ = displays_.empty() ? 40 : drawn;

  const std::vector<PromptDecisions::Prompt>& prompts = decisions_.Prompts();
  for (size_t k = 0; k < prompts.size(); ++k) {
    if (!prompts[k].touched) continue;
    const auto [x, y] = *prompts[k].touched;
    auto same = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.x == x && t.y == y; });
    if (same == touches_.end()) same = touches_.insert(touches_.end(), Touch{x, y, {}});
    same->prompts.push_back(k);
  }
}

DesktopPicture::Point DesktopPicture::ToPicture(int64_t x, int64_t y) const {
  return {left_ + static_cast<double>(x - desktop_.left) * scale_,
          kDrawingTop + static_cast<double>(y - desktop_.top) * scale_};
}

// The picture shows what the screen is, as the rig's hardware answers (decoded with Pelmar's own
// rules), not what one run of Pelmar made of it: that record ends with the run, and a size
// answer given only after Pelmar's attempts still names the screen's size. An interface is
// shown even when the size is unknown.
std::string DesktopPicture::HardwareText(const sim::ScreenSetup& screen) {
  uint32_t flags = loader::HardwareType::InterfaceFlag(screen.diagnostics);
  if (screen.size_answer) {
    flags |= loader::HardwareType::SizeFlag((*screen.size_answer)[0], (*screen.size_answer)[1]);
  }
  std::string text = loader::HardwareType(flags).Text();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A screen counts as left to the primary only in a run that prompted at all: without a prompt
// (one display, or a program that never aligns) nothing was asked that could have identified it.
std::vector<std::string> DesktopPicture::AlignmentFaults(size_t screen) const {
  std::vector<std::string> faults;
  const sim::ScreenSetup& setup = screens_.at(screen);
  const int on = displays_.empty() ? -1 : LandedOn(setup.boundary);
  if (Misaligned(setup)) {
    faults.push_back(Format("mounted on display %d, aligned to %s", *setup.mounted_on,
                            on < 0 ? "no display" : Format("display %d", on).c_str()));
  }
  if (!decisions_.Prompts().empty() &&
      !decisions_.IdentifiedDisplay(static_cast<int32_t>(screen))) {
    faults.push_back("no prompt identified it: left to the primary display");
  }
  return faults;
}

bool DesktopPicture::Misaligned(const sim::ScreenSetup& screen) const {
  return screen.mounted_on && *screen.mounted_on != LandedOn(screen.boundary);
}

DesktopPicture::Point DesktopPicture::PictureSize(const Box& box) const {
  if (box.Empty()) return {0, 0};
  return {static_cast<double>(box.right - box.left) * scale_,
          static_cast<double>(box.bottom - box.top) * scale_};
}

// Labels of one kind share one size, the largest that every label big enough to read allows.
double DesktopPicture::CommonFont(const std::vector<double>& fits) {
  double common = 0;
  for (const double fit : fits) {
    if (fit >= kSmallestFont) common = common == 0 ? fit : std::min(common, fit);
  }
  return common;
}

DesktopPicture::Box DesktopPicture::BoxOf(const ui::Rect& rect) {
  return {std::min<int64_t>(rect.left, rect.right), std::min<int64_t>(rect.top, rect.bottom),
          std::max<int64_t>(rect.left, rect.right), std::max<int64_t>(rect.top, rect.bottom)};
}

// Boundary edges are inclusive: MaxX is the last pixel of the boundary.
DesktopPicture::Box DesktopPicture::BoundaryBox(const halvo::Boundary& b) {
  return {std::min<int64_t>(b.MinX, b.MaxX), std::min<int64_t>(b.MinY, b.MaxY),
          std::max<int64_t>(b.MinX, b.MaxX) + 1, std::max<int64_t>(b.MinY, b.MaxY) + 1};
}

bool DesktopPicture::Degenerate(const halvo::Boundary& b) {
  return b.MaxX < b.MinX || b.MaxY < b.MinY;
}

DesktopPicture::Box DesktopPicture::Intersection(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

int DesktopPicture::DisplayAt(int64_t x, int64_t y) const {
  for (size_t i = 0; i < displays_.size(); ++i) {
    const Box box = BoxOf(displays_[i].rect);
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A boundary lies on the display that holds its centre.
int DesktopPicture::LandedOn(const halvo::Boundary& boundary) const {
  const Box box = BoundaryBox(boundary);
  return DisplayAt((box.left + box.right - 1) / 2, (box.top + box.bottom - 1) / 2);
}

LabelPlacer::Box DesktopPicture::LabelArea() const {
  return {2, kDrawingTop - 10, kWidth - 2, kDrawingTop + drawing_height_ + 30.0};
}

std::string DesktopPicture::Svg() const {
  std::string body;
  Title(body);
  if (displays_.empty()) {
    body += Text(kMargin, kDrawingTop + 24, 16,
                 "No display: the computer's enumeration finds no monitor.");
  } else {
    LabelPlacer placer(LabelArea());
    for (const sim::DisplaySetup& display : displays_) {
      const Point topLeft = ToPicture(BoxOf(display.rect).left, BoxOf(display.rect).top);
      const Point size = PictureSize(BoxOf(display.rect));
      placer.Reserve({topLeft.x, topLeft.y + size.y * kUpperPart, topLeft.x + size.x,
                      topLeft.y + size.y * (1 - kLowerPart)});
    }
    for (const Touch& touch : touches_) {
      const Point at = ToPicture(touch.x, touch.y);
      placer.Reserve({at.x - kTouchRadius - 1.5, at.y - kTouchRadius - 1.5,
                      at.x + kTouchRadius + 1.5, at.y + kTouchRadius + 1.5});
    }
    std::string labels;
    Displays(body, labels, placer);
    Boundaries(body, labels, placer);
    TouchLabels(labels, placer);
    body += labels;
    TouchMarks(body);
  }
  const int legendTop = kDrawingTop + drawing_height_ + 48;
  const int height = legendTop + Legend(body, legendTop) + kMargin;
  return Format(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
             "viewBox=\"0 0 %d %d\">\n",
             kWidth, height, kWidth, height) +
         Rect(0, 0, kWidth, height, Format("fill=\"%s\"", kPageColour)) + body + "</svg>\n";
}

void DesktopPicture::Title(std::string& svg) const {
  svg += Text(
      kMargin, 28, 17,
      Format("Desktop %lld \u00d7 %lld after the run: %zu display%s, %zu touch screen%s",
             static_cast<long long>(desktop_.right - desktop_.left),
             static_cast<long long>(desktop_.bottom - desktop_.top), displays_.size(),
             displays_.size() == 1 ? "" : "s", screens_.size(), screens_.size() == 1 ? "" : "s"),
      "font-weight=\"bold\"");
}

// A display's label stands in its top-right corner (the top-left one is where the identification
// bands put the touches of the prompts), or lower when that is taken. A display too small for it
// gets its index alone, inside or beside it.
void DesktopPicture::Displays(std::string& svg, std::string& labels, LabelPlacer& placer) const {
  std::vector<std::vector<std::string>> texts;
  std::vector<double> fits;
  for (size_t i = 0; i < displays_.size(); ++i) {
    const sim::DisplaySetup& display = displays_[i];
    texts.push_back({Format("display %zu%s", i, display.flags == 1 ? " \u00b7 primary" : ""),
                     display.device,
                     Format("%d \u00d7 %d at (%d, %d)%s", display.mode_width, display.mode_height,
                            display.rect.left, display.rect.top,
                            display.dpi ? Format(" \u00b7 %u dpi", *display.dpi).c_str() : "")});
    const Point size = PictureSize(BoxOf(display.rect));
    fits.push_back(FitFont(size.x, size.y, WidestAtOne(texts.back(), true), 3 + 4, 20));
  }
  const double common = CommonFont(fits);
  for (size_t i = 0; i < displays_.size(); ++i) {
    const sim::DisplaySetup& display = displays_[i];
    const Box box = BoxOf(display.rect);
    const Point topLeft = ToPicture(box.left, box.top);
    const Point size = PictureSize(box);
    const bool primary = display.flags == 1;
    svg += Rect(
        topLeft.x, topLeft.y, size.x, size.y,
        Format("fill=\"%s\" stroke=\"%s\" stroke-width=\"%s\"",
               primary ? kPrimaryColour : kDisplayColour, kOutlineColour, primary ? "3" : "1.5"));
    const double right = topLeft.x + size.x;
    if (fits[i] >= kSmallestFont) {
      const Label full{texts[i], common, ""};
      std::vector<LabelPlacer::Box> candidates;
      for (double top = topLeft.y + 2; top + full.Height() <= topLeft.y + size.y * kUpperPart;
           top += common * kLineStep) {
        candidates.push_back(full.EndingAt(right - common * 0.3, top));
      }
      if (const auto placed = placer.Place(candidates)) {
        labels += full.Svg(*placed, true);
        continue;
      }
    }
    Label index{{std::to_string(i) + (primary ? "*" : "")}, 0, ""};
    index.size = FitFont(size.x, size.y * kUpperPart, WidestAtOne(index.lines, true), 1, 14);
    std::vector<LabelPlacer::Box> candidates;
    if (index.size >= kSmallestFont) {
      candidates.push_back(index.EndingAt(right - 2, topLeft.y + 2));
    } else {
      index.size = kSmallestFont + 2;
    }
    candidates.push_back(index.EndingAt(right, topLeft.y - index.Height() - 1));
    candidates.push_back(index.EndingAt(right, topLeft.y + size.y + 1));
    candidates.push_back(index.EndingAt(topLeft.x - 2, topLeft.y));
    candidates.push_back(index.At(right + 2, topLeft.y));
    if (const auto placed = placer.Place(candidates)) labels += index.Svg(*placed, true);
  }
  // The origin, where the primary display's top-left corner is: left and above it coordinates
  // are negative.
  const Point origin = ToPicture(0, 0);
  labels +=
      Format("<path d=\"M %.1f %.1f h 16 M %.1f %.1f v 16\" stroke=\"%s\" stroke-width=\"1.5\"/>\n",
             origin.x - 8, origin.y, origin.x, origin.y - 8, kOutlineColour);
}

// A boundary's label stands in its bottom-left corner, or higher up when that is taken; a
// boundary too small for it gets "S" and its index, inside or beside it.
void DesktopPicture::Boundaries(std::string& svg, std::string& labels, LabelPlacer& placer) const {
  std::vector<std::vector<std::string>> texts;
  std::vector<double> fits;
  for (size_t j = 0; j < screens_.size(); ++j) {
    texts.push_back({Format("screen %zu \u00b7 %s%s", j, HardwareText(screens_[j]).c_str(),
                            Degenerate(screens_[j].boundary) ? " \u00b7 degenerate" : "")});
    for (std::string& fault : AlignmentFaults(j)) texts.back().push_back(std::move(fault));
    const Point size = PictureSize(Intersection(BoundaryBox(screens_[j].boundary), desktop_));
    fits.push_back(
        FitFont(size.x, size.y, WidestAtOne(texts.back(), true), texts.back().size() + 3, 16));
  }
  const double common = CommonFont(fits);
  std::string outlines;
  for (size_t j = 0; j < screens_.size(); ++j) {
    const halvo::Boundary& boundary = screens_[j].boundary;
    const Box clipped = Intersection(BoundaryBox(boundary), desktop_);
    if (clipped.Empty()) continue;  // off the desktop: the legend says so
    Point topLeft = ToPicture(clipped.left, clipped.top);
    Point bottomRight = ToPicture(clipped.right, clipped.bottom);
    const auto widen = [](double& low, double& high) {
      const double grow = std::max(0.0, kSmallestBoundary - (high - low)) / 2.0;
      low -= grow;
      high += grow;
    };
    widen(topLeft.x, bottomRight.x);
    widen(topLeft.y, bottomRight.y);
    const double width = bottomRight.x - topLeft.x;
    const double height = bottomRight.y - topLeft.y;
    const bool degenerate = Degenerate(boundary);
    const bool misaligned = Misaligned(screens_[j]);
    if (!degenerate) {
      svg += Rect(topLeft.x, topLeft.y, width, height,
                  Format("fill=\"%s\"", misaligned ? kMisalignedColour : kBoundaryColour));
    }
    outlines += Rect(topLeft.x, topLeft.y, width, height,
                     Format("fill=\"none\" stroke=\"%s\" stroke-width=\"2\"%s",
                            degenerate || misaligned ? kFaultColour : kBoundaryOutline,
                            degenerate ? " stroke-dasharray=\"6 4\"" : ""));

    const std::string fill =
        Format("fill=\"%s\"", degenerate || misaligned ? kFaultColour : "#6b3500");
    const double left = topLeft.x + 3;
    if (fits[j] >= kSmallestFont) {
      const Label full{texts[j], common, fill};
      std::vector<LabelPlacer::Box> candidates;
      for (double top = bottomRight.y - full.Height() - 2;
           top >= bottomRight.y - height * kLowerPart; top -= full.Height()) {
        candidates.push_back(full.At(left, top));
      }
      if (const auto placed = placer.Place(candidates)) {
        labels += full.Svg(*placed, false);
        continue;
      }
    }
    Label brief{{"S" + std::to_string(j)}, 0, fill};
    brief.size = FitFont(width * 0.7, height * kLowerPart, WidestAtOne(brief.lines, true), 1, 14);
    std::vector<LabelPlacer::Box> candidates;
    if (brief.size >= kSmallestFont) {
      candidates.push_back(brief.At(left, bottomRight.y - brief.Height() - 1));
    } else {
      brief.size = kSmallestFont + 2;
    }
    candidates.push_back(brief.At(topLeft.x, bottomRight.y + 1));
    candidates.push_back(brief.At(topLeft.x, topLeft.y - brief.Height() - 1));
    candidates.push_back(brief.EndingAt(topLeft.x - 2, bottomRight.y - brief.Height()));
    candidates.push_back(brief.At(bottomRight.x + 2, bottomRight.y - brief.Height()));
    if (const auto placed = placer.Place(candidates)) labels += brief.Svg(*placed, false);
  }
  svg += outlines;
}

// Each touch is labelled with what it decided, beside where it landed; touches that fall together
// in the picture (a band's) share one label. A prompt nobody touched is named on its display.
void DesktopPicture::TouchLabels(std::string& labels, LabelPlacer& placer) const {
  const std::string fill = Format("fill=\"%s\"", kTouchColour);
  const std::vector<PromptDecisions::Prompt>& prompts = decisions_.Prompts();
  struct Group {
    Point last;  // the point a close one joins
    LabelPlacer::Box extent;
    std::vector<size_t> prompts;
  };
  std::vector<Group> groups;
  for (const Touch& touch : touches_) {
    const Point at = ToPicture(touch.x, touch.y);
    auto group = std::find_if(groups.begin(), groups.end(), [&at](const Group& g) {
      return std::abs(g.last.x - at.x) < 3 * kTouchRadius &&
             std::abs(g.last.y - at.y) < 3 * kTouchRadius;
    });
    if (group == groups.end()) {
      group = groups.insert(groups.end(), Group{at, {at.x, at.y, at.x, at.y}, {}});
    }
    group->last = at;
    group->extent = {std::min(group->extent.left, at.x), std::min(group->extent.top, at.y),
                     std::max(group->extent.right, at.x), std::max(group->extent.bottom, at.y)};
    group->prompts.insert(group->prompts.end(), touch.prompts.begin(), touch.prompts.end());
  }
  for (const Group& group : groups) {
    std::vector<std::string> decisions;
    for (const size_t k : group.prompts) {
      const std::string decision = PromptDecisions::Decision(prompts[k]);
      if (std::find(decisions.begin(), decisions.end(), decision) == decisions.end()) {
        decisions.push_back(decision);
      }
    }
    std::string text = Format("%zu prompts: see the legend", group.prompts.size());
    if (decisions.size() <= kMostDecisionsNamed) {
      text.clear();
      for (const std::string& decision : decisions) text += (text.empty() ? "" : "; ") + decision;
    }
    const Label label{{text}, kTouchFont, fill, false};
    const LabelPlacer::Box& at = group.extent;
    const double gap = kTouchRadius + 3;
    const double middle = (at.top + at.bottom) / 2 - label.Height() / 2;
    std::vector<LabelPlacer::Box> candidates;
    for (const double shift : {0.0, 1.0, -1.0, 2.0, -2.0}) {
      candidates.push_back(label.At(at.right + gap, middle + shift * label.Height()));
      candidates.push_back(label.EndingAt(at.left - gap, middle + shift * label.Height()));
    }
    candidates.push_back(label.At(at.left, at.bottom + gap));
    candidates.push_back(label.At(at.left, at.top - gap - label.Height()));
    if (const auto placed = placer.Place(candidates)) labels += label.Svg(*placed, false);
  }

  std::map<int32_t, int> untouched;  // prompts without a touch, by display
  for (const PromptDecisions::Prompt& prompt : prompts) {
    if (!prompt.touched && prompt.display >= 0 &&
        static_cast<size_t>(prompt.display) < displays_.size()) {
      ++untouched[prompt.display];
    }
  }
  for (const auto& [display, count] : untouched) {
    const Label label{{count == 1 ? "prompt: no touch" : Format("%d prompts: no touch", count)},
                      kTouchFont,
                      fill,
                      false};
    const Box box = BoxOf(displays_[static_cast<size_t>(display)].rect);
    const Point topLeft = ToPicture(box.left, box.top);
    const Point size = PictureSize(box);
    std::vector<LabelPlacer::Box> candidates;
    for (double top = topLeft.y + 2; top + label.Height() <= topLeft.y + size.y * kUpperPart;
         top += label.Height()) {
      candidates.push_back(label.At(topLeft.x + 3, top));
    }
    candidates.push_back(label.At(topLeft.x, topLeft.y + size.y + 1));
    if (const auto placed = placer.Place(candidates)) labels += label.Svg(*placed, false);
  }
}

// The marks over everything: close points (a band's touches) stay red at their centres.
void DesktopPicture::TouchMarks(std::string& svg) const {
  for (const char* colour : {"#ffffff", kTouchColour}) {
    const double dot = touches_.size() > kMostTouchGroups ? kTouchRadius * 0.6 : kTouchRadius;
    const double radius = colour == kTouchColour ? dot : dot + 1.5;
    for (const Touch& touch : touches_) {
      const Point at = ToPicture(touch.x, touch.y);
      svg += Format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>\n", at.x, at.y,
                    radius, colour);
    }
  }
}

int DesktopPicture::Legend(std::string& svg, int top) const {
  const double left = kMargin;
  const double right = kWidth - kMargin;
  int lines = 0;
  const auto row = [&](const std::vector<Cell>& cells) {
    lines += Flow(svg, left, right, top + kLegendLine * lines, cells);
  };
  const std::string fault = Format("fill=\"%s\"", kFaultColour);
  row({{0, Format("Displays (%zu)", displays_.size()), "", true}});
  for (size_t i = 0; i < displays_.size(); ++i) {
    const sim::DisplaySetup& d = displays_[i];
    row({{0, std::to_string(i), "", true},
         {24, d.device, ""},
         {260, Format("%d \u00d7 %d", d.mode_width, d.mode_height), ""},
         {350, Corners(d.rect.left, d.rect.top, d.rect.right, d.rect.bottom), ""},
         {-1, d.flags == 1 ? "primary" : "", "", true}});
  }
  ++lines;
  row({{0, Format("Touch screens (%zu): boundary MinX, MinY\u2013MaxX, MaxY", screens_.size()), "",
        true}});
  for (size_t j = 0; j < screens_.size(); ++j) {
    const halvo::Boundary& b = screens_[j].boundary;
    const int on = displays_.empty() ? -1 : LandedOn(b);
    const Box box = BoundaryBox(b);
    const Box clipped = Intersection(box, desktop_);
    std::string notes;
    if (Degenerate(b)) notes += ", degenerate";
    if (displays_.empty() || clipped.Empty()) {
      notes += ", off the desktop";
    } else if (clipped.left != box.left || clipped.top != box.top || clipped.right != box.right ||
               clipped.bottom != box.bottom) {
      notes += ", partly off the desktop";
    }
    if (!notes.empty()) notes = notes.substr(2);
    std::vector<Cell> cells{
        {0, std::to_string(j), "", true},
        {24, HardwareText(screens_[j]), ""},
        {150, on < 0 ? "on no display" : Format("on display %d", on), on < 0 ? fault : ""},
        {260, Corners(b.MinX, b.MinY, b.MaxX, b.MaxY), ""},
        {-1, notes, fault}};
    for (const std::string& line : AlignmentFaults(j)) cells.push_back({-1, line, fault});
    row(cells);
  }
  ++lines;
  const std::vector<PromptDecisions::Prompt>& prompts = decisions_.Prompts();
  row({{0,
        prompts.empty()
            ? std::string("Prompts (0)")
            : Format("Prompts (%zu), in order: where the touch landed and what it decided",
                     prompts.size()),
        "", true}});
  for (size_t k = 0; k < prompts.size(); ++k) {
    const PromptDecisions::Prompt& prompt = prompts[k];
    std::string landed = "no touch";
    if (prompt.touched) {
      const int on = DisplayAt(prompt.touched->x, prompt.touched->y);
      landed = Format("touched at (%lld, %lld), on %s", static_cast<long long>(prompt.touched->x),
                      static_cast<long long>(prompt.touched->y),
                      on < 0 ? "no display" : Format("display %d", on).c_str());
    }
    row({{0, std::to_string(k + 1), "", true},
         {24, Format("prompt on display %d", prompt.display), ""},
         {170, landed, ""},
         {-1, PromptDecisions::Decision(prompt), prompt.screen < 0 ? fault : "", true}});
  }
  ++lines;
  row({{0,
        "Red dots: where the prompts' touches landed, labelled with what each decided. Touch "
        "boundaries in orange; in red one aligned to another display than its screen is mounted "
        "on (dashed red: degenerate). The thick outline (on a small display a * by its index) "
        "marks the primary display, the cross the origin (0, 0).",
        ""}});
  return kLegendLine * lines + 6;
}

}  // namespace touchrig
