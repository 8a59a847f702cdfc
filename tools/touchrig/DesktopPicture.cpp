#include "tools/touchrig/DesktopPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "loader/touch/HardwareType.h"

namespace touchrig {
namespace {

constexpr const char* kFont = "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\"";
constexpr const char* kHalo = "stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\"";
constexpr const char* kOutlineColour = "#3b4a5a";
constexpr const char* kBoundaryOutline = "#c46a00";
constexpr const char* kFaultColour = "#c0392b";
// An average glyph of the sans fonts is about this share of the font size wide.
constexpr double kGlyphWidth = 0.6;
// Below this size a label is not worth drawing in full; the legend says it in words.
constexpr double kSmallestFont = 7.0;
constexpr int kLegendFont = 12;
constexpr int kLegendLine = 17;
// Beyond this many groups of touch points their labels would cover each other, and the dots
// shrink; the legend counts them. A label names at most this many displays, else counts them.
constexpr size_t kMostTouchLabels = 16;
constexpr size_t kMostDisplaysNamed = 8;
constexpr double kTouchRadius = 5.0;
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
// become the replacement character rather than an SVG no renderer will open.
std::string Xml(std::string_view text) {
  std::string out;
  for (const char c : text) {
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

// Characters, not bytes: the rig's texts are UTF-8.
size_t Glyphs(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The largest font up to `largest` at which `lines` lines of `glyphs` characters fit the box.
double FitFont(double width, double height, size_t glyphs, int lines, double largest) {
  const double byWidth =
      0.9 * width / (static_cast<double>(std::max<size_t>(glyphs, 1)) * kGlyphWidth);
  const double byHeight = height / (1.4 * lines + 0.6);
  return std::min({byWidth, byHeight, largest});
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

// A line of the legend in cells: each at its column (x from the line's start), or a little after
// the cell before it (x < 0).
struct Cell {
  double x;
  std::string text;
  std::string attributes;
};

std::string Row(double x, double y, const std::vector<Cell>& cells) {
  std::string row =
      Format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"%d\" %s>", x, y, kLegendFont, kFont);
  for (const Cell& cell : cells) {
    row += cell.x < 0 ? std::string("<tspan dx=\"8\"") : Format("<tspan x=\"%.1f\"", x + cell.x);
    row += " " + cell.attributes + ">" + Xml(cell.text) + "</tspan>";
  }
  return row + "</text>\n";
}

std::string Corners(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return Format("(%lld, %lld)\u2013(%lld, %lld)", static_cast<long long>(left),
                static_cast<long long>(top), static_cast<long long>(right),
                static_cast<long long>(bottom));
}

}  // namespace

DesktopPicture::DesktopPicture(std::vector<sim::DisplaySetup> displays,
                               std::vector<sim::ScreenSetup> screens,
                               const std::deque<sim::Event>& events)
    : displays_(std::move(displays)), screens_(std::move(screens)) {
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

  // A prompt's point is in the coordinates of the prompt, which covers its display.
  for (const sim::Event& event : events) {
    if (event.what != "prompt_end") continue;
    const int32_t display = event.display.value_or(-1);
    if (event.result != 0 || !event.point || display < 0 ||
        static_cast<size_t>(display) >= displays_.size()) {
      ++untouched_prompts_;
      continue;
    }
    const ui::Rect& rect = displays_[static_cast<size_t>(display)].rect;
    const int64_t x = int64_t{rect.left} + event.point->x;
    const int64_t y = int64_t{rect.top} + event.point->y;
    auto same = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.x == x && t.y == y; });
    if (same == touches_.end()) same = touches_.insert(touches_.end(), Touch{x, y, {}});
    if (std::find(same->displays.begin(), same->displays.end(), display) == same->displays.end()) {
      same->displays.push_back(display);
    }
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

std::string DesktopPicture::Svg() const {
  std::string body;
  Title(body);
  if (displays_.empty()) {
    body += Text(kMargin, kDrawingTop + 24, 16,
                 "No display: the computer's enumeration finds no monitor.");
  } else {
    std::string labels;
    Displays(body, labels);
    Boundaries(body, labels);
    body += labels;
    Touches(body);
  }
  const int legendTop = kDrawingTop + drawing_height_ + 36;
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

// A display's label stands in its top-right corner: the top-left one is where the identification
// bands put the touches of the prompts.
void DesktopPicture::Displays(std::string& svg, std::string& labels) const {
  std::vector<std::vector<std::string>> texts;
  std::vector<double> fits;
  for (size_t i = 0; i < displays_.size(); ++i) {
    const sim::DisplaySetup& display = displays_[i];
    texts.push_back({Format("display %zu%s", i, display.flags == 1 ? " \u00b7 primary" : ""),
                     display.device,
                     Format("%d \u00d7 %d at (%d, %d)%s", display.mode_width, display.mode_height,
                            display.rect.left, display.rect.top,
                            display.dpi ? Format(" \u00b7 %u dpi", *display.dpi).c_str() : "")});
    size_t longest = 0;
    for (const std::string& line : texts.back()) longest = std::max(longest, Glyphs(line));
    const Point size = PictureSize(BoxOf(display.rect));
    fits.push_back(FitFont(size.x, size.y, longest, 3 + 4, 20));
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
    if (fits[i] >= kSmallestFont) {
      for (size_t k = 0; k < texts[i].size(); ++k) {
        labels += Text(topLeft.x + size.x - common * 0.5,
                       topLeft.y + common * 1.4 * static_cast<double>(k + 1), common, texts[i][k],
                       k == 0 ? "text-anchor=\"end\" font-weight=\"bold\"" : "text-anchor=\"end\"");
      }
      continue;
    }
    const std::string index = std::to_string(i) + (primary ? "*" : "");
    const double small = FitFont(size.x, size.y, Glyphs(index), 2, 20);
    if (small >= 4) {
      labels += Text(topLeft.x + size.x - small * 0.3, topLeft.y + small * 1.2, small, index,
                     "text-anchor=\"end\" font-weight=\"bold\"");
    }
  }
  // The origin, where the primary display's top-left corner is: left and above it coordinates
  // are negative.
  const Point origin = ToPicture(0, 0);
  labels +=
      Format("<path d=\"M %.1f %.1f h 16 M %.1f %.1f v 16\" stroke=\"%s\" stroke-width=\"1.5\"/>\n",
             origin.x - 8, origin.y, origin.x, origin.y - 8, kOutlineColour);
}

void DesktopPicture::Boundaries(std::string& svg, std::string& labels) const {
  const auto fullLabel = [this](size_t j) {
    return Format("screen %zu \u00b7 %s%s", j, HardwareText(screens_[j]).c_str(),
                  Degenerate(screens_[j].boundary) ? " \u00b7 degenerate" : "");
  };
  std::vector<double> fits;
  for (size_t j = 0; j < screens_.size(); ++j) {
    const Point size = PictureSize(Intersection(BoundaryBox(screens_[j].boundary), desktop_));
    fits.push_back(FitFont(size.x, size.y, Glyphs(fullLabel(j)), 6, 16));
  }
  const double common = CommonFont(fits);
  std::string outlines;
  std::map<int, int> stacked;  // labels already on each display, bottom up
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
    if (!degenerate) {
      svg += Rect(topLeft.x, topLeft.y, width, height, Format("fill=\"%s\"", kBoundaryColour));
    }
    outlines += Rect(
        topLeft.x, topLeft.y, width, height,
        degenerate ? Format("fill=\"none\" stroke=\"%s\" stroke-width=\"2\" "
                            "stroke-dasharray=\"6 4\"",
                            kFaultColour)
                   : Format("fill=\"none\" stroke=\"%s\" stroke-width=\"2\"", kBoundaryOutline));

    double size = common;
    std::string label = fullLabel(j);
    if (fits[j] < kSmallestFont) {
      label = "S" + std::to_string(j);
      size = FitFont(width, height, Glyphs(label), 2, 14);
    }
    if (size < 4) continue;
    const int row = stacked[LandedOn(boundary)]++;
    const double y = bottomRight.y - size * 0.6 - size * 1.4 * row;
    if (y - size < topLeft.y) continue;
    labels += Text(topLeft.x + size * 0.5, y, size, label,
                   Format("fill=\"%s\"", degenerate ? kFaultColour : "#6b3500"));
  }
  svg += outlines;
}

// The marks above their labels: a label's box must not hide the next point. Points that fall
// together in the picture (a band's touches) share one label.
void DesktopPicture::Touches(std::string& svg) const {
  struct Group {
    Point at;    // where its label goes
    Point last;  // the point a close one joins
    std::vector<int32_t> displays;
  };
  std::vector<Group> groups;
  for (const Touch& touch : touches_) {
    const Point at = ToPicture(touch.x, touch.y);
    auto group = std::find_if(groups.begin(), groups.end(), [&at](const Group& g) {
      return std::abs(g.last.x - at.x) < 3 * kTouchRadius &&
             std::abs(g.last.y - at.y) < 3 * kTouchRadius;
    });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{at, at, {}});
    group->last = at;
    for (const int32_t display : touch.displays) {
      if (std::find(group->displays.begin(), group->displays.end(), display) ==
          group->displays.end()) {
        group->displays.push_back(display);
      }
    }
  }
  if (groups.size() <= kMostTouchLabels) {
    constexpr double kFontSize = 11;
    for (const Group& group : groups) {
      std::string label =
          group.displays.size() == 1 ? "prompt on display " : "prompts on displays ";
      for (size_t k = 0; k < group.displays.size(); ++k) {
        label += (k == 0 ? "" : ", ") + std::to_string(group.displays[k]);
      }
      if (group.displays.size() > kMostDisplaysNamed) {
        label = Format("prompts on %zu displays", group.displays.size());
      }
      const double left = group.at.x + kTouchRadius + 4;
      const double top = group.at.y + kTouchRadius;
      svg += Rect(left, top, static_cast<double>(Glyphs(label)) * kGlyphWidth * kFontSize + 8,
                  kFontSize + 6,
                  Format("fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"1\"", kTouchColour));
      svg += Text(left + 4, top + kFontSize + 1, kFontSize, label,
                  Format("fill=\"%s\"", kTouchColour));
    }
  }
  // White rims first, then every dot: close points (a band's touches) stay red at their centres.
  for (const char* colour : {"#ffffff", kTouchColour}) {
    const double dot = groups.size() > kMostTouchLabels ? kTouchRadius * 0.6 : kTouchRadius;
    const double radius = colour == kTouchColour ? dot : dot + 1.5;
    for (const Touch& touch : touches_) {
      const Point at = ToPicture(touch.x, touch.y);
      svg += Format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>\n", at.x, at.y,
                    radius, colour);
    }
  }
}

int DesktopPicture::Legend(std::string& svg, int top) const {
  const double right = kWidth / 2.0 + 6;
  const auto y = [top](int row) { return top + kLegendLine * row; };
  const std::string bold = "font-weight=\"bold\"";
  const std::string fault = Format("fill=\"%s\"", kFaultColour);
  svg += Row(kMargin, y(0), {{0, Format("Displays (%zu)", displays_.size()), bold}});
  int leftRows = 1;
  for (size_t i = 0; i < displays_.size(); ++i, ++leftRows) {
    const sim::DisplaySetup& d = displays_[i];
    svg += Row(kMargin, y(leftRows),
               {{0, std::to_string(i), bold},
                {24, d.device, ""},
                {236, Format("%d \u00d7 %d", d.mode_width, d.mode_height), ""},
                {330, Corners(d.rect.left, d.rect.top, d.rect.right, d.rect.bottom), ""},
                {-1, d.flags == 1 ? "primary" : "", bold}});
  }
  svg +=
      Row(right, y(0),
          {{0, Format("Touch screens (%zu): boundary MinX, MinY\u2013MaxX, MaxY", screens_.size()),
            bold}});
  int rightRows = 1;
  for (size_t j = 0; j < screens_.size(); ++j, ++rightRows) {
    const halvo::Boundary& b = screens_[j].boundary;
    const int on = LandedOn(b);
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
    svg += Row(right, y(rightRows),
               {{0, std::to_string(j), bold},
                {24, HardwareText(screens_[j]), ""},
                {160, on < 0 ? "on no display" : Format("on display %d", on), on < 0 ? fault : ""},
                {260, Corners(b.MinX, b.MinY, b.MaxX, b.MaxY), ""},
                {-1, notes, fault}});
  }
  const int rows = std::max(leftRows, rightRows) + 1;
  svg += Row(kMargin, y(rows),
             {{0,
               Format("Prompts: %zu touched point%s (red dots, labelled with the prompts' "
                      "displays where there is room), %d without a touch.",
                      touches_.size(), touches_.size() == 1 ? "" : "s", untouched_prompts_),
               ""}});
  svg += Row(kMargin, y(rows + 1),
             {{0,
               "Touch boundaries in orange (dashed red: degenerate); the thick outline (on a small "
               "display a * by its index) marks the primary display, the cross the origin (0, 0).",
               ""}});
  return kLegendLine * (rows + 1) + 6;
}

}  // namespace touchrig
