/*
 * Draws the state after a run as one SVG page: the displays to scale, a card for each display with
 * the touch screens that ended there, and a legend in words. The constructor turns the run's
 * events into decisions, and those with the driver calls into verdicts, which the drawing methods
 * then just read. Draw works down the page, each part starting where the one before it ended.
 * Heights depend on how text wraps, so marks and cards are first laid out on a scratch canvas, and
 * the page's height is taken at the end from what was drawn.
 */
#include "tools/touchrig/DesktopPicture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "loader/touch/HardwareType.h"
#include "tools/touchrig/PelmarNumbering.h"

namespace touchrig {
namespace {

using Box = LabelPlacer::Box;
using Style = PictureCanvas::TextStyle;

constexpr const char* kOutlineColour = "#3b4a5a";
constexpr const char* kQuietInk = "#4a5560";
constexpr const char* kGoodInk = "#10253a";
constexpr const char* kFaultInk = "#ffffff";
// A multiple of the font size: the distance from one line of a column to the next.
constexpr double kLineStep = 1.3;
// Limits both the cards in a row and the columns of marks inside one wide card.
constexpr int kColumns = 4;
constexpr double kCardGap = 12;
constexpr double kCardPad = 8;
constexpr double kMaxCardWidth = 560;
constexpr double kCardTitleFont = 13;
constexpr double kCardFont = 11;
constexpr double kMarkFont = 10;
constexpr int kLegendFont = 11;
constexpr int kLegendLine = 15;
// A card of more marks than this puts them side by side.
constexpr size_t kMostMarksInAColumn = 6;
// A list of prompt numbers names at most this many runs of them, then counts.
constexpr size_t kMostRuns = 3;

// Lines of text down a column: each call puts one line under the last.
class Column {
 public:
  Column(PictureCanvas& canvas, double left, double width, double top)
      : canvas_(canvas), left_(left), width_(width), y_(top) {}

  // y_ is the top of the next line, while SVG places text by its baseline, so the ascent is added.
  // Each wrapped line moves y_ down by 1.3 font sizes, 14.3 at size 11.
  void Lines(std::string_view text, const Style& style) {
    for (const std::string& line : PictureCanvas::Wrap(text, style.size, style.bold, width_)) {
      canvas_.Text(left_, y_ + PictureCanvas::kAscent * style.size, line, style);
      y_ += kLineStep * style.size;
    }
  }
  double y() const { return y_; }

 private:
  PictureCanvas& canvas_;
  double left_;
  double width_;
  double y_;
};

// A mark of a title line and lines of words under it; returns its bottom.
double Mark(PictureCanvas& canvas, double left, double right, double top, bool fault,
            const std::string& title, const std::vector<std::string>& lines) {
  // The mark's box goes under its text: it is drawn on a scratch canvas first to learn its height.
  const auto fill = [&](PictureCanvas& on) {
    // The text starts to the right of the sign, and its width is what remains up to 4 units from
    // the right edge, so a narrower mark wraps more and grows taller.
    const double textLeft = left + 4 + PictureCanvas::kSignWidth + 5;
    Column column(on, textLeft, right - 4 - textLeft, top + 3);
    const char* ink = fault ? kFaultInk : kGoodInk;
    column.Lines(title, {kCardFont, true, false, false, ink});
    for (const std::string& line : lines) column.Lines(line, {kMarkFont, false, false, false, ink});
    return column.y() + 1;
  };
  PictureCanvas scratch;
  const double bottom = fill(scratch);
  canvas.Mark({left, top, right, bottom}, fault, title);
  // The second pass uses the same coordinates as the scratch pass, so it wraps alike and ends at
  // the bottom the box was drawn to.
  fill(canvas);
  return bottom;
}

// "prompt 1", "prompts 2–5", "prompts 1, 3, 9–12" or, for many runs, "prompts 1, 33, 65 … 993
// (32 in all)".
std::string Numbers(const std::vector<size_t>& numbers, const char* one = "prompt",
                    const char* many = "prompts") {
  // Collects runs of consecutive numbers: 1, 2, 3, 5 become (1, 3) and (5, 5), written "1–3, 5".
  // The numbers must be ascending and without duplicates, or a run breaks into pieces.
  std::vector<std::pair<size_t, size_t>> runs;
  for (const size_t n : numbers) {
    if (!runs.empty() && runs.back().second + 1 == n) {
      runs.back().second = n;
    } else {
      runs.emplace_back(n, n);
    }
  }
  const auto run = [](const std::pair<size_t, size_t>& r) {
    return r.first == r.second ? std::to_string(r.first)
                               : std::to_string(r.first) + "\u2013" + std::to_string(r.second);
  };
  std::string text;
  for (size_t k = 0; k < runs.size() && k < kMostRuns; ++k) {
    text += (k == 0 ? "" : ", ") + run(runs[k]);
  }
  // With more than three runs, the first three and the last are named, followed by the count of
  // numbers, not of runs.
  if (runs.size() > kMostRuns) {
    text += " \u2026 " + run(runs.back()) + Format(" (%zu in all)", numbers.size());
  }
  // The noun follows the count of numbers, so a single run such as 2–5 still takes the plural.
  return (numbers.size() == 1 ? one : many) + (" " + text);
}

// The casts match %lld on platforms where int64_t is long and not long long.
std::string Corners(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return Format("(%lld, %lld)\u2013(%lld, %lld)", static_cast<long long>(left),
                static_cast<long long>(top), static_cast<long long>(right),
                static_cast<long long>(bottom));
}

// A legend row's cell: at its column (x from the row's start), or a little after the cell before
// it (x < 0).
struct Cell {
  double x;
  std::string text;
  bool bold = false;
};

// Lays a legend row out in lines between `left` and `right`: a cell that does not fit on its line
// starts the next one, indented, and a cell longer than a whole line breaks at its spaces. Each
// line is its own text element. Returns the next row's top.
double Flow(PictureCanvas& canvas, double left, double right, double top,
            const std::vector<Cell>& cells) {
  constexpr double kIndent = 24;
  constexpr double kCellGap = 8;
  // lines, texts and ends run in parallel, one entry per output line: its markup, its plain text
  // and its right edge.
  std::vector<std::string> lines(1);
  std::vector<std::string> texts(1);
  std::vector<double> ends(1, left);
  double end = left;
  bool empty = true;
  for (const Cell& cell : cells) {
    if (cell.text.empty()) continue;
    std::vector<std::string> pieces{cell.text};
    // The indent is taken off the width because pieces after the first start on indented lines; a
    // piece cut to this width fits there.
    if (LabelPlacer::TextWidth(cell.text, kLegendFont, cell.bold) > right - left - kIndent) {
      pieces = PictureCanvas::Wrap(cell.text, kLegendFont, cell.bold, right - left - kIndent);
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
      const double width = LabelPlacer::TextWidth(pieces[k], kLegendFont, cell.bold);
      double x = empty ? end : end + kCellGap;
      // The column is a minimum. If the cell before has already passed it, this cell follows after
      // the gap: with left at 0, a cell for column 90 after one that ends at 120 starts at 128.
      if (k == 0 && cell.x >= 0) x = std::max(x, left + cell.x);
      // The first piece stays on the line it is given even if it is too wide; breaking there would
      // leave an empty line above it.
      if (!empty && x + width > right) {
        lines.emplace_back();
        texts.emplace_back();
        ends.push_back(left);
        x = left + kIndent;
      }
      lines.back() += Format("<tspan x=\"%.1f\"%s>", x, cell.bold ? " font-weight=\"bold\"" : "") +
                      PictureCanvas::Xml(pieces[k]) + "</tspan>";
      texts.back() += (texts.back().empty() ? "" : " ") + pieces[k];
      end = x + width;
      ends.back() = end;
      empty = false;
    }
  }
  for (size_t k = 0; k < lines.size(); ++k) {
    const double y =
        top + kLegendLine * static_cast<double>(k) + PictureCanvas::kAscent * kLegendFont;
    canvas.RawText(Format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"%d\" %s fill=\"#1a1a1a\">", left,
                          y, kLegendFont, PictureCanvas::kFont) +
                       lines[k] + "</text>\n",
                   {left, y - PictureCanvas::kAscent * kLegendFont, ends[k],
                    y + PictureCanvas::kDescent * kLegendFont},
                   texts[k]);
  }
  // A row takes at least one line, even when all its cells are empty; three lines advance the page
  // by 45.
  return top + kLegendLine * static_cast<double>(lines.size());
}

}  // namespace

// decisions_ and verdicts_ are built from the members, since the parameters have been moved from.
// Members are initialised in the order of their declaration, so displays_ and screens_ must be
// declared before decisions_, and decisions_ before verdicts_.
DesktopPicture::DesktopPicture(std::vector<sim::DisplaySetup> displays,
                               std::vector<sim::ScreenSetup> screens,
                               const std::deque<sim::Event>& events,
                               const std::vector<sim::DriverCall>& calls)
    : displays_(std::move(displays)),
      screens_(std::move(screens)),
      decisions_(displays_, static_cast<int32_t>(screens_.size()), events),
      verdicts_(displays_, screens_, decisions_, calls) {
  // The desktop spans the origin as well as every display, as the display table counts it.
  for (const sim::DisplaySetup& display : displays_) {
    const Box box = ScreenVerdicts::BoxOf(display.rect);
    desktop_ = {std::min(desktop_.left, box.left), std::min(desktop_.top, box.top),
                std::max(desktop_.right, box.right), std::max(desktop_.bottom, box.bottom)};
  }
  // At least 1, so that a desktop without extent does not divide by zero below.
  const double width = static_cast<double>(std::max<int64_t>(desktop_.right - desktop_.left, 1));
  const double height = static_cast<double>(std::max<int64_t>(desktop_.bottom - desktop_.top, 1));
  // The smaller of the two ratios lets the desktop fit both the width and the map's height without
  // distortion.
  scale_ = std::min((kWidth - 2.0 * kMargin) / width, kMapHeight / height);
  map_height_ = displays_.empty() ? 0 : static_cast<int>(std::ceil(height * scale_));
}

// Subtracting the desktop's corner brings displays with negative coordinates into the map: with
// the desktop's left at -1920 and a scale of 0.25, x = 0 lands 480 to the right of the margin.
DesktopPicture::Point DesktopPicture::ToPicture(int64_t x, int64_t y) const {
  return {kMargin + static_cast<double>(x - desktop_.left) * scale_,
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

// Boxes that do not meet give a result with its edges crossed, so a caller tests Empty() before
// using it.
DesktopPicture::Box DesktopPicture::Intersection(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Indices of the displays from top to bottom, then left to right, so the cards follow the
// desktop's layout while the numbers stay those of the list. Displays with the same corner keep
// their list order.
std::vector<size_t> DesktopPicture::CardOrder() const {
  std::vector<size_t> order(displays_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const Box p = ScreenVerdicts::BoxOf(displays_[a].rect);
    const Box q = ScreenVerdicts::BoxOf(displays_[b].rect);
    return std::tie(p.top, p.left) < std::tie(q.top, q.left);
  });
  return order;
}

// top is the next free height and is handed from part to part, so the order of the calls is the
// order on the page.
DesktopPicture::Drawing DesktopPicture::Draw() const {
  Canvas canvas;
  size_t faults = 0;
  for (const ScreenVerdicts::Verdict& v : verdicts_.Screens()) faults += v.Fault() ? 1 : 0;
  const std::string summary = screens_.empty() ? std::string("no touch screen")
                              : faults == 0
                                  ? std::string("every touch screen where it belongs")
                                  : Format("%zu touch screen%s need%s attention", faults,
                                           faults == 1 ? "" : "s", faults == 1 ? "s" : "");
  canvas.Text(kMargin, 28,
              Format("After the run: %zu display%s, %zu touch screen%s \u2014 %s", displays_.size(),
                     displays_.size() == 1 ? "" : "s", screens_.size(),
                     screens_.size() == 1 ? "" : "s", summary.c_str()),
              {17, true});
  double top = kDrawingTop;
  if (displays_.empty()) {
    canvas.Text(kMargin, top + 16, "No display: the computer's enumeration finds no monitor.",
                {14});
    top += 30;
  } else {
    Map(canvas);
    top += map_height_ + 26;
  }
  // These failures belong to no screen and so to no card; they get one mark across the whole
  // width.
  if (!verdicts_.DriverFailures().empty()) {
    std::vector<std::string> lines;
    for (const ScreenVerdicts::Failure& f : verdicts_.DriverFailures()) lines.push_back(f.Words());
    top = Mark(canvas, kMargin, kWidth - kMargin, top, true,
               "DRIVER FAULT in calls that name no touch screen", lines) +
          kCardGap;
  }
  top = Cards(canvas, top);
  Drawing drawing;
  Legend(canvas, top + 20);
  // Legend returns no height, so the page's bottom is found from the boxes of everything drawn,
  // its text included.
  double bottom = top;
  for (const Item& item : canvas.Items()) bottom = std::max(bottom, item.box.bottom);
  drawing.height = static_cast<int>(std::ceil(bottom)) + kMargin;
  // The SVG needs the final height, so it is written after all the drawing.
  drawing.svg = canvas.Svg(kWidth, drawing.height);
  drawing.items = canvas.Items();
  return drawing;
}

// Displays to scale, each with its number where it fits (the cards name them all), and a
// dashed line from where each wrongly aligned screen is mounted to where it ended.
void DesktopPicture::Map(Canvas& canvas) const {
  // A number goes in its display's middle, or beside it when the display is too small; beside
  // it, it keeps clear of every display.
  LabelPlacer inside({kMargin, kDrawingTop, kWidth - kMargin, kDrawingTop + map_height_ + 1.0});
  // Reaches beyond the map at the sides and 11 above it, so a number can stand beside a display at
  // the desktop's edge.
  LabelPlacer outside({2, kDrawingTop - 11, kWidth - 2, kDrawingTop + map_height_ + 1.0});
  std::vector<std::pair<Point, Point>> corners;
  for (size_t i = 0; i < displays_.size(); ++i) {
    const Box box = ScreenVerdicts::BoxOf(displays_[i].rect);
    const Point a = ToPicture(box.left, box.top);
    // A display is drawn at least 1 unit wide and high, so a tiny one on a huge desktop remains
    // visible.
    const Point b{std::max(ToPicture(box.right, box.bottom).x, a.x + 1),
                  std::max(ToPicture(box.right, box.bottom).y, a.y + 1)};
    corners.emplace_back(a, b);
    const bool primary = displays_[i].flags == 1;
    canvas.Rect({a.x, a.y, b.x, b.y}, Format("fill=\"%s\" stroke=\"%s\" stroke-width=\"%s\"",
                                             primary ? kPrimaryColour : kDisplayColour,
                                             kOutlineColour, primary ? "2.5" : "1"));
    // All displays are reserved before a number is placed; otherwise a number beside one display
    // could cover a display handled later.
    outside.Reserve({a.x - 1, a.y - 1, b.x + 1, b.y + 1});
  }
  for (size_t i = 0; i < displays_.size(); ++i) {
    const auto& [a, b] = corners[i];
    const std::string number = std::to_string(i + 1);
    const double width = LabelPlacer::TextWidth(number, kCardFont, true);
    const double height = (PictureCanvas::kAscent + PictureCanvas::kDescent) * kCardFont;
    const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    std::optional<LabelPlacer::Box> placed;
    // The middle is tried just when the number fits with some space around it. Place can still
    // refuse it, for example when two displays overlap and the other's number is already there.
    if (width + 6 <= b.x - a.x && height + 4 <= b.y - a.y) {
      placed = inside.Place(
          {{mid.x - width / 2, mid.y - height / 2, mid.x + width / 2, mid.y + height / 2}});
      // Both placers learn of each placed number, here and below, so one put inside and one put
      // beside a display do not overlap.
      if (placed) outside.Reserve(*placed);
    }
    if (!placed) {
      // The candidates are to the right, to the left and above. If none is free the number is left
      // out of the map.
      placed = outside.Place({{b.x + 3, mid.y - height / 2, b.x + 3 + width, mid.y + height / 2},
                              {a.x - 3 - width, mid.y - height / 2, a.x - 3, mid.y + height / 2},
                              {mid.x - width / 2, a.y - 3 - height, mid.x + width / 2, a.y - 3}});
      if (placed) inside.Reserve(*placed);
    }
    if (placed) {
      canvas.Text(placed->left, placed->top + PictureCanvas::kAscent * kCardFont, number,
                  {kCardFont, true, false, false, "#1a1a1a", true});
    }
  }
  std::string arrows;
  for (const ScreenVerdicts::Verdict& v : verdicts_.Screens()) {
    // An arrow needs both ends. A screen on no display has no target, and mounted_on can name a
    // display beyond the list, which must not be used as an index.
    if (!v.WrongDisplay() || v.ended_on < 0 ||
        static_cast<size_t>(*v.mounted_on) >= displays_.size()) {
      continue;
    }
    const auto centre = [this](int i) {
      const Box box = ScreenVerdicts::BoxOf(displays_[static_cast<size_t>(i)].rect);
      return ToPicture((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    };
    const Point from = centre(*v.mounted_on);
    const Point to = centre(v.ended_on);
    // Clear of the numbers at the displays' centres: from a little below one to a little below
    // the other, an arrowhead at the end.
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // Displays with the same centre give no direction, and dividing by the length would fail.
    if (length < 1) continue;
    const double ux = (to.x - from.x) / length;
    const double uy = (to.y - from.y) / length;
    const Point a{from.x + 9 * ux, from.y + 9 * uy + 8};
    const Point b{to.x - 9 * ux, to.y - 9 * uy + 8};
    // The first path is the dashed line, the second the arrowhead: 7 back along the direction and
    // 3.5 to each side. For an arrow pointing right (ux = 1, uy = 0) the corners are the tip b and
    // (b.x - 7, b.y ± 3.5).
    arrows += Format(
        "<path d=\"M %.1f %.1f L %.1f %.1f\" stroke=\"%s\" stroke-width=\"1.5\" "
        "stroke-dasharray=\"4 3\" fill=\"none\"/>\n"
        "<path d=\"M %.1f %.1f L %.1f %.1f L %.1f %.1f z\" fill=\"%s\"/>\n",
        a.x, a.y, b.x, b.y, PictureCanvas::kFaultFill, b.x, b.y, b.x - 7 * ux - 3.5 * uy,
        b.y - 7 * uy + 3.5 * ux, b.x - 7 * ux + 3.5 * uy, b.y - 7 * uy - 3.5 * ux,
        PictureCanvas::kFaultFill);
  }
  // The arrows are collected first and drawn here, over all the displays; whether there are any
  // also decides the caption's wording.
  canvas.Shape(arrows);
  canvas.Text(kMargin, kDrawingTop + map_height_ + 14,
              std::string("The desktop to scale, displays by number") +
                  (arrows.empty() ? "."
                                  : "; a dashed arrow runs from where a wrongly aligned touch "
                                    "screen is mounted to the display it ended on."),
              {kMarkFont, false, false, false, kQuietInk});
}

double DesktopPicture::Cards(Canvas& canvas, double top) const {
  std::vector<int> cards;
  for (const size_t i : CardOrder()) cards.push_back(static_cast<int>(i));
  // The card for -1 exists just when a screen ended on no display, so that such a screen still
  // appears among the cards.
  if (std::any_of(verdicts_.Screens().begin(), verdicts_.Screens().end(),
                  [](const ScreenVerdicts::Verdict& v) { return v.ended_on < 0; })) {
    cards.push_back(-1);
  }
  const size_t columns = std::min<size_t>(std::max<size_t>(cards.size(), 1), kColumns);
  const double room = kWidth - 2.0 * kMargin;
  // Four cards share the room less three gaps; a single card would take all of it and is held to
  // kMaxCardWidth.
  const double width =
      std::min(kMaxCardWidth,
               (room - kCardGap * static_cast<double>(columns - 1)) / static_cast<double>(columns));
  // A row of cards is as tall as its tallest; a card of many marks has a row of its own, the
  // whole width, its marks side by side.
  std::vector<int> row;
  // Draws the cards waiting in row, moves top below them and empties row. Calling it with an empty
  // row does nothing, so callers need not check.
  const auto flush = [&](size_t markColumns) {
    if (row.empty()) return;
    const double cardWidth = markColumns > 1 ? room : width;
    double height = 0;
    for (const int card : row) {
      // The height comes from drawing on a scratch canvas, because a card's box has to be drawn
      // before its contents, or it would cover them.
      Canvas scratch;
      height = std::max(height, Card(scratch, card, 0, 0, cardWidth, markColumns));
    }
    for (size_t k = 0; k < row.size(); ++k) {
      // The step uses the ordinary card width even for a wide card, which is alone in its row and
      // so has k = 0.
      const double left = kMargin + static_cast<double>(k) * (width + kCardGap);
      // The card for no display has no entry in displays_, so its number is tested before it is
      // used as an index.
      const bool primary = row[k] >= 0 && displays_[static_cast<size_t>(row[k])].flags == 1;
      canvas.Card({left, top, left + cardWidth, top + height},
                  Format("fill=\"%s\" stroke=\"%s\" stroke-width=\"%s\" rx=\"4\"", kCardColour,
                         kOutlineColour, primary ? "3" : "1.2"),
                  row[k] < 0 ? "on no display" : PelmarNumbering::Display(row[k]));
      Card(canvas, row[k], left, top, cardWidth, markColumns);
    }
    top += height + kCardGap;
    row.clear();
  };
  for (const int card : cards) {
    const size_t marks = Marks(card).size();
    // Marks divided by 6, rounded up, and at most 4: 6 marks give 1 column, 7 give 2, and 30 would
    // give 5 but get 4. Without marks the result is 0, which takes the ordinary path below with
    // one column.
    const size_t markColumns =
        std::min<size_t>(kColumns, (marks + kMostMarksInAColumn - 1) / kMostMarksInAColumn);
    if (markColumns > 1) {
      // The cards already waiting are drawn first, so the wide card does not overtake them.
      flush(1);
      row.push_back(card);
      flush(markColumns);
      continue;
    }
    row.push_back(card);
    if (row.size() == columns) flush(1);
  }
  // Draws the last row when it is not full.
  flush(1);
  return top;
}

// The marks of one card: first the screens that ended on this display, then those mounted here
// that ended elsewhere. A wrongly aligned screen can therefore have a mark on two cards. Passing
// -1 gives the screens on no display.
std::vector<DesktopPicture::MarkText> DesktopPicture::Marks(int display) const {
  std::vector<MarkText> marks;
  const std::vector<ScreenVerdicts::Verdict>& verdicts = verdicts_.Screens();
  for (size_t j = 0; j < verdicts.size(); ++j) {
    const ScreenVerdicts::Verdict& v = verdicts[j];
    if (v.ended_on != display) continue;
    std::vector<std::string> lines;
    for (const ScreenVerdicts::Reason& reason : v.Reasons()) lines.push_back(reason.Text());
    // A screen with no reasons gets this line just when its mounting is known.
    if (lines.empty() && v.mounted_on) lines.push_back("where it is mounted");
    marks.push_back(
        {v.Fault(),
         PelmarNumbering::Screen(static_cast<int64_t>(j)) + " \u00b7 " + HardwareText(screens_[j]),
         lines});
  }
  for (size_t j = 0; j < verdicts.size() && display >= 0; ++j) {
    const ScreenVerdicts::Verdict& v = verdicts[j];
    // mounted_on is read after WrongDisplay() holds, which is what lets it be dereferenced without
    // a test of its own.
    if (!v.WrongDisplay() || *v.mounted_on != display) continue;
    marks.push_back(
        {true,
         PelmarNumbering::Screen(static_cast<int64_t>(j)) + " is MOUNTED HERE",
         {"but ended on " +
          (v.ended_on < 0 ? std::string("no display") : PelmarNumbering::Display(v.ended_on)) +
          (v.band ? ", on its identification band" : "")}});
  }
  return marks;
}

// A display's card: what it is, its marks (in columns when there are many) and its prompts
// grouped by what they decided. Returns its bottom.
double DesktopPicture::Card(Canvas& canvas, int display, double left, double top, double width,
                            size_t markColumns) const {
  // Cards calls this twice for each card, once on a scratch canvas for the returned height, so the
  // layout must depend on the width and contents and not on the position.
  Column head(canvas, left + kCardPad, width - 2 * kCardPad, top + kCardPad);
  if (display < 0) {
    head.Lines("on no display", {kCardTitleFont, true});
  } else {
    const sim::DisplaySetup& d = displays_[static_cast<size_t>(display)];
    head.Lines(PelmarNumbering::Display(display) + (d.flags == 1 ? " \u00b7 primary" : ""),
               {kCardTitleFont, true});
    head.Lines(d.device, {kCardFont, false, false, false, kQuietInk});
    head.Lines(Format("%d \u00d7 %d at (%d, %d)%s", d.mode_width, d.mode_height, d.rect.left,
                      d.rect.top, d.dpi ? Format(" \u00b7 %u dpi", *d.dpi).c_str() : ""),
               {kCardFont, false, false, false, kQuietInk});
  }
  double y = head.y() + 3;
  const std::vector<MarkText> marks = Marks(display);
  constexpr double kMarkGap = 4;
  // markColumns must be at least 1. In a card 560 wide, one column gives a mark 544 and two give
  // 270 each.
  const double markWidth =
      (width - 2 * kCardPad - kMarkGap * static_cast<double>(markColumns - 1)) /
      static_cast<double>(markColumns);
  for (size_t row = 0; row < marks.size(); row += markColumns) {
    // The next row of marks starts below the tallest one of this row.
    double bottom = y;
    for (size_t k = row; k < std::min(marks.size(), row + markColumns); ++k) {
      const double markLeft =
          left + kCardPad + static_cast<double>(k - row) * (markWidth + kMarkGap);
      bottom = std::max(bottom, Mark(canvas, markLeft, markLeft + markWidth, y, marks[k].fault,
                                     marks[k].title, marks[k].lines));
    }
    y = bottom + kMarkGap;
  }
  // The text is indented by 12 to leave room for the dot before each outcome.
  Column body(canvas, left + kCardPad + 12, width - 2 * kCardPad - 12, y);
  if (marks.empty() && display >= 0) {
    body.Lines("no touch screen ended here", {kMarkFont, false, true, false, kQuietInk});
  }
  // Prompts with one outcome share a line.
  std::vector<std::pair<std::string, std::vector<size_t>>> outcomes;
  const std::vector<PromptDecisions::Prompt>& prompts = decisions_.Prompts();
  // Testing display here keeps the card for no display from taking prompts.
  for (size_t k = 0; k < prompts.size() && display >= 0; ++k) {
    if (prompts[k].display != display) continue;
    const std::string decision = PromptDecisions::Decision(prompts[k]);
    auto same = std::find_if(outcomes.begin(), outcomes.end(),
                             [&decision](const auto& o) { return o.first == decision; });
    // insert returns the new entry's position, which is needed because growing the vector
    // invalidates the iterators found before.
    if (same == outcomes.end()) same = outcomes.insert(outcomes.end(), {decision, {}});
    same->second.push_back(k + 1);
  }
  for (const auto& [decision, numbers] : outcomes) {
    // The dot's height is taken before Lines moves the column down, so it sits beside the
    // outcome's first line when the text wraps.
    const double dot = body.y() + 0.55 * kMarkFont;
    canvas.Shape(Format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n",
                        left + kCardPad + 5, dot, kOutlineColour));
    body.Lines(Numbers(numbers) + ": " + decision, {kMarkFont, false, false, false, "#1a1a1a"});
  }
  return body.y() + kCardPad;
}

void DesktopPicture::Legend(Canvas& canvas, double top) const {
  const double left = kMargin;
  const double right = kWidth - kMargin;
  // Each row moves top down by the lines it took, so the rows can be written one after another
  // without counting them.
  const auto row = [&](const std::vector<Cell>& cells) {
    top = Flow(canvas, left, right, top, cells);
  };
  row({{0, Format("Displays (%zu)", displays_.size()), true}});
  for (size_t i = 0; i < displays_.size(); ++i) {
    const sim::DisplaySetup& d = displays_[i];
    // The cells at 90, 330 and 430 line up across rows; those at -1 follow the text before them.
    // An empty cell, as for a display that is not primary, is skipped.
    row({{0, PelmarNumbering::Display(static_cast<int64_t>(i)), true},
         {90, d.device},
         {330, Format("%d \u00d7 %d", d.mode_width, d.mode_height)},
         {430, Corners(d.rect.left, d.rect.top, d.rect.right, d.rect.bottom)},
         {-1, d.dpi ? Format("%u dpi", *d.dpi) : std::string("dpi not given")},
         {-1, d.flags == 1 ? "primary" : "", true}});
  }
  top += 6;
  row({{0,
        Format("Touch screens (%zu): boundary MinX, MinY\u2013MaxX, MaxY as the run left it",
               screens_.size()),
        true}});
  const std::vector<ScreenVerdicts::Verdict>& verdicts = verdicts_.Screens();
  for (size_t j = 0; j < screens_.size(); ++j) {
    const halvo::Boundary& b = screens_[j].boundary;
    const ScreenVerdicts::Verdict& v = verdicts[j];
    const Box box = ScreenVerdicts::BoundaryBox(b);
    // An empty intersection means that the boundary lies off the desktop; one that differs from
    // the boundary means that part of it does.
    const Box clipped = Intersection(box, desktop_);
    std::string notes;
    if (v.degenerate) notes += ", degenerate";
    if (displays_.empty() || clipped.Empty()) {
      notes += ", off the desktop";
    } else if (clipped.left != box.left || clipped.top != box.top || clipped.right != box.right ||
               clipped.bottom != box.bottom) {
      notes += ", partly off the desktop";
    }
    for (const ScreenVerdicts::Reason& reason : v.Reasons()) {
      // Geometric reasons are left out of the notes, where the row already gives the boundary, the
      // display and how it lies on the desktop.
      if (reason.geometric) continue;
      std::string kind = reason.kind;
      std::transform(kind.begin(), kind.end(), kind.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      notes += ", " + kind;
    }
    // Each note was added with ", " before it, so the first two characters go: ", degenerate, off
    // the desktop" becomes "degenerate, off the desktop".
    if (!notes.empty()) notes = notes.substr(2);
    row({{0, PelmarNumbering::Screen(static_cast<int64_t>(j)), true},
         {110, HardwareText(screens_[j])},
         {220, v.ended_on < 0 ? "on no display" : "on " + PelmarNumbering::Display(v.ended_on)},
         {330, Corners(b.MinX, b.MinY, b.MaxX, b.MaxY)},
         {-1, v.mounted_on ? "mounted on " + PelmarNumbering::Display(*v.mounted_on) : ""},
         {-1, notes, true}});
  }
  top += 6;
  // Prompts with the same touch point and decision share a row, whichever displays they covered.
  const std::vector<PromptDecisions::Prompt>& prompts = decisions_.Prompts();
  using Key = std::pair<std::optional<std::pair<int64_t, int64_t>>, std::string>;
  // key is what the prompts have in common; numbers and displays list the prompts and the displays
  // they covered, both counted from 1.
  struct Group {
    Key key;
    std::vector<size_t> numbers;
    std::vector<size_t> displays;
  };
  std::vector<Group> groups;
  for (size_t k = 0; k < prompts.size(); ++k) {
    const PromptDecisions::Prompt& p = prompts[k];
    std::optional<std::pair<int64_t, int64_t>> at;
    // Prompts without a touch keep at empty, so they group with one another when their decisions
    // agree and not with a touch at (0, 0).
    if (p.touched) at = std::make_pair(p.touched->x, p.touched->y);
    const Key key{at, PromptDecisions::Decision(p)};
    auto same =
        std::find_if(groups.begin(), groups.end(), [&key](const Group& g) { return g.key == key; });
    if (same == groups.end()) same = groups.insert(groups.end(), {key, {}, {}});
    same->numbers.push_back(k + 1);
    same->displays.push_back(static_cast<size_t>(p.display + 1));
  }
  row({{0,
        prompts.empty() ? std::string("Prompts (0)")
                        : Format("Prompts (%zu): where the driver reported each touch (in the "
                                 "identification bands, whichever display was prompted) and what "
                                 "it decided; alike ones share a row",
                                 prompts.size()),
        true}});
  for (Group& g : groups) {
    const auto& [at, decision] = g.key;
    std::string landed;
    if (at) {
      const int on = ScreenVerdicts::DisplayAt(displays_, at->first, at->second);
      landed = Format("touched at (%lld, %lld), on %s", static_cast<long long>(at->first),
                      static_cast<long long>(at->second),
                      on < 0 ? "no display" : PelmarNumbering::Display(on).c_str());
    }
    // Prompts can return to a display, and in any order. Numbers finds runs just in ascending
    // numbers without repeats: 2, 1, 2 becomes "displays 1–2". The prompt numbers need no sorting,
    // as they were added in order.
    std::sort(g.displays.begin(), g.displays.end());
    g.displays.erase(std::unique(g.displays.begin(), g.displays.end()), g.displays.end());
    row({{0, Numbers(g.numbers), true},
         {-1, "on " + Numbers(g.displays, "display", "displays")},
         {-1, landed},
         {-1, decision, true}});
  }
  top += 6;
  // Adds the entries that name no screen to those of each screen, which are the rows written
  // below.
  size_t failed = verdicts_.DriverFailures().size();
  for (const ScreenVerdicts::Verdict& v : verdicts) failed += v.failures.size();
  row({{0,
        failed == 0 ? std::string("Driver calls that failed: none")
                    : Format("Driver calls that failed, by call and status (%zu)", failed),
        true}});
  for (const ScreenVerdicts::Failure& f : verdicts_.DriverFailures()) {
    row({{0, "no touch screen", true}, {110, f.Words()}});
  }
  // Failures are listed by screen, so those of one screen stand together below the ones that name
  // none.
  for (size_t j = 0; j < verdicts.size(); ++j) {
    for (const ScreenVerdicts::Failure& f : verdicts[j].failures) {
      row({{0, PelmarNumbering::Screen(static_cast<int64_t>(j)), true}, {110, f.Words()}});
    }
  }
  top += 6;
  row({{0,
        "Light marks with a tick: a touch screen where it belongs. Dark marks with a warning "
        "sign: a touch screen that needs attention, with why in capitals. Screens and displays "
        "are counted from 1, as Pelmar's messages count them; the thick outline marks the "
        "primary display."}});
}

}  // namespace touchrig
