#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "sim/DisplaySetup.h"
#include "sim/Event.h"
#include "sim/driver/DriverCall.h"
#include "sim/driver/DriverSetup.h"
#include "tools/touchrig/PictureCanvas.h"
#include "tools/touchrig/PromptDecisions.h"
#include "tools/touchrig/ScreenVerdicts.h"

namespace touchrig {

// An SVG picture of where a run left each touch screen, drawn for the question "which screen
// ended on which display, and is that right?". A small map of the desktop to scale; then a card
// per display holding a mark for each screen that ended on it, a mark for each screen mounted on
// it that ended elsewhere, and the prompts it showed with what they decided. A screen that needs
// attention is a dark mark with a warning sign and says why in words. Below, a legend with the
// raw figures (boundaries, the driver's touch points, failed driver calls), repeated outcomes
// grouped. Self-contained: no script, no external reference, no element id.
class DesktopPicture {
 public:
  static constexpr int kWidth = 1200;
  static constexpr int kMargin = 24;
  // The map's top edge, below the title line, and its tallest.
  static constexpr int kDrawingTop = 44;
  static constexpr int kMapHeight = 110;

  static constexpr const char* kPageColour = "#ffffff";
  static constexpr const char* kDisplayColour = "#dfe6ee";
  static constexpr const char* kPrimaryColour = "#c3daf2";
  static constexpr const char* kCardColour = "#f4f6f8";
  // No text is drawn smaller.
  static constexpr double kSmallestFont = 9.0;

  struct Point {
    double x;
    double y;
  };
  // What the drawer put where, for checks of the layout.
  using Item = PictureCanvas::Item;
  struct Drawing {
    std::string svg;
    std::vector<Item> items;
    int height = 0;
  };

  // `screens` are the driver's screens as the run left them; `events` the run's events, of which
  // the ended prompts count; `calls` what reached the driver, for the screens it never rewrote
  // and the calls that failed.
  DesktopPicture(std::vector<sim::DisplaySetup> displays, std::vector<sim::ScreenSetup> screens,
                 const std::deque<sim::Event>& events,
                 const std::vector<sim::DriverCall>& calls = {});

  Drawing Draw() const;
  std::string Svg() const { return Draw().svg; }

  // Where a desktop point lies on the map.
  Point ToPicture(int64_t x, int64_t y) const;
  // What people read for a screen's size and interface, e.g. "15\" USB".
  static std::string HardwareText(const sim::ScreenSetup& screen);
  const ScreenVerdicts& Verdicts() const { return verdicts_; }

 private:
  using Box = ScreenVerdicts::Box;
  using Canvas = PictureCanvas;

  static Box Intersection(const Box& a, const Box& b);
  // The cards' order: the displays as they lie, in rows from the top, left to right.
  std::vector<size_t> CardOrder() const;

  void Map(Canvas& canvas) const;
  // Returns the bottom of the cards.
  double Cards(Canvas& canvas, double top) const;
  double Card(Canvas& canvas, int display, double left, double top, double width,
              size_t markColumns) const;
  struct MarkText {
    bool fault;
    std::string title;
    std::vector<std::string> lines;
  };
  // A mark for each screen that ended on the display (-1: on none), then one for each screen
  // mounted on it that ended elsewhere.
  std::vector<MarkText> Marks(int display) const;
  void Legend(Canvas& canvas, double top) const;

  std::vector<sim::DisplaySetup> displays_;
  std::vector<sim::ScreenSetup> screens_;
  PromptDecisions decisions_;
  ScreenVerdicts verdicts_;
  Box desktop_{0, 0, 0, 0};  // spans every display and the origin
  double scale_ = 1.0;
  int map_height_ = 0;
};

}  // namespace touchrig
