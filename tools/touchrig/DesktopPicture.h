#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "sim/DisplaySetup.h"
#include "sim/Event.h"
#include "sim/driver/DriverSetup.h"
#include "tools/touchrig/LabelPlacer.h"
#include "tools/touchrig/PromptDecisions.h"

namespace touchrig {

// An SVG picture of the simulated computer after a run, to scale: the virtual desktop with every
// display, every touch screen's touch boundary where it lies (in red when that is not the display
// the screen is mounted on), and where every prompt's touch landed with what it decided; below
// the drawing a legend that names everything in words. A label that finds no free room in the
// drawing is left to the legend, so that a desktop of 32 small displays still reads.
class DesktopPicture {
 public:
  static constexpr int kWidth = 1200;
  static constexpr int kMargin = 24;
  // The drawing's top edge, below the title line.
  static constexpr int kDrawingTop = 44;
  // A tall desktop is scaled down to this height rather than stretched past one screen.
  static constexpr int kMaxDrawingHeight = 760;

  // Fills, as the renderer must show them.
  static constexpr const char* kPageColour = "#ffffff";
  static constexpr const char* kDisplayColour = "#dfe6ee";
  static constexpr const char* kPrimaryColour = "#c3daf2";
  static constexpr const char* kBoundaryColour = "#f8cf94";
  static constexpr const char* kMisalignedColour = "#f4a49c";
  static constexpr const char* kTouchColour = "#d62728";
  // No label is drawn smaller.
  static constexpr double kSmallestFont = 7.0;

  struct Point {
    double x;
    double y;
  };

  // `screens` are the driver's screens as the run left them; `events` the run's events, of which
  // the ended prompts count.
  DesktopPicture(std::vector<sim::DisplaySetup> displays, std::vector<sim::ScreenSetup> screens,
                 const std::deque<sim::Event>& events);

  std::string Svg() const;

  // Where a desktop point lies in the picture (the displays' desktop only).
  Point ToPicture(int64_t x, int64_t y) const;
  // What people read for a screen's size and interface, e.g. "15\" USB".
  static std::string HardwareText(const sim::ScreenSetup& screen);
  // What is wrong with where a screen ended up, a line each: e.g. "mounted on display 1, aligned
  // to display 0". Empty when nothing is.
  std::vector<std::string> AlignmentFaults(size_t screen) const;

 private:
  // Desktop rectangles in 64 bits: a boundary's edges may lie anywhere in 32 bits.
  struct Box {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
    bool Empty() const { return right <= left || bottom <= top; }
  };
  struct Touch {
    int64_t x;
    int64_t y;
    std::vector<size_t> prompts;  // the prompts touched here, in order
  };

  static Box BoxOf(const ui::Rect& rect);
  // A desktop box's width (x) and height (y) in the picture.
  Point PictureSize(const Box& box) const;
  static double CommonFont(const std::vector<double>& fits);
  static Box BoundaryBox(const halvo::Boundary& boundary);
  static bool Degenerate(const halvo::Boundary& boundary);
  static Box Intersection(const Box& a, const Box& b);
  // The display whose area holds the point, or -1.
  int DisplayAt(int64_t x, int64_t y) const;
  int LandedOn(const halvo::Boundary& boundary) const;
  // The screen's boundary lies on another display than the one it is mounted on.
  bool Misaligned(const sim::ScreenSetup& screen) const;
  // Where labels may go: the drawing and a little room around it.
  LabelPlacer::Box LabelArea() const;

  void Title(std::string& svg) const;
  // Shapes first, labels after every shape, so that no fill hides a label.
  void Displays(std::string& shapes, std::string& labels, LabelPlacer& placer) const;
  void Boundaries(std::string& shapes, std::string& labels, LabelPlacer& placer) const;
  void TouchLabels(std::string& labels, LabelPlacer& placer) const;
  void TouchMarks(std::string& svg) const;
  // Returns the legend's height.
  int Legend(std::string& svg, int top) const;

  std::vector<sim::DisplaySetup> displays_;
  std::vector<sim::ScreenSetup> screens_;
  PromptDecisions decisions_;
  std::vector<Touch> touches_;
  Box desktop_{0, 0, 0, 0};  // spans every display and the origin
  double scale_ = 1.0;
  double left_ = kMargin;  // where the desktop's left edge is drawn
  int drawing_height_ = 0;
};

}  // namespace touchrig
