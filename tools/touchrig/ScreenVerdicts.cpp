/*
 * Judges where each touch screen of the driver ended after a run. The constructor goes over the
 * driver calls first, to learn which screens got a new boundary and which calls failed, and then
 * over the screens, matching boundaries and calibrations against the displays. It stores plain
 * facts in a Verdict; Reasons turns them into words on demand and decides there which facts hide
 * others. Boxes are half-open and in 64 bits, whereas a driver boundary includes its Max edges.
 */
#include "tools/touchrig/ScreenVerdicts.h"

#include <algorithm>

#include "loader/touch/DisplayAlignment.h"
#include "platform/DriverOperation.h"
#include "tools/touchrig/PelmarNumbering.h"

namespace touchrig {
namespace {

// Failures with the same operation and status share one entry, in order of first appearance: three
// calls failing with status 5 give one entry with count 3. insert returns a fresh iterator, so
// same is valid even if the vector moved its storage.
void Count(std::vector<ScreenVerdicts::Failure>& failures, const sim::DriverCall& call) {
  auto same = std::find_if(failures.begin(), failures.end(), [&call](const auto& f) {
    return f.call == call.operation && f.status == call.status;
  });
  if (same == failures.end()) {
    same = failures.insert(failures.end(), {call.operation, call.status, 0});
  }
  ++same->count;
}

bool IsBand(const halvo::Boundary& b, int32_t screen) {
  const halvo::Boundary band = loader::DisplayAlignment::IdentificationBand(screen, b);
  return b.MinX == band.MinX && b.MaxX == band.MaxX && b.MinY == band.MinY && b.MaxY == band.MaxY;
}

}  // namespace

std::string ScreenVerdicts::Failure::Words() const {
  return call + " returned status " + std::to_string(status) +
         (count == 1 ? std::string(" (1 call)") : " (" + std::to_string(count) + " calls)");
}

std::vector<ScreenVerdicts::Reason> ScreenVerdicts::Verdict::Reasons() const {
  std::vector<Reason> reasons;
  // A band says itself where the screen went, and what it was meant for.
  if (WrongDisplay() && !band) {
    reasons.push_back(
        {"WRONG DISPLAY",
         "mounted on " + PelmarNumbering::Display(*mounted_on) +
             (unidentified ? "; no prompt named it, so it went to the primary" : "")});
  }
  if (band) {
    std::string words = "every touch lands in (" + std::to_string(boundary.MinX) + ", " +
                        std::to_string(boundary.MinY) + ")\u2013(" + std::to_string(boundary.MaxX) +
                        ", " + std::to_string(boundary.MaxY) + ")";
    if (calibrated_for && *calibrated_for != ended_on) {
      words += "; calibrated for " + PelmarNumbering::Display(*calibrated_for);
    }
    reasons.push_back({"LEFT ON ITS IDENTIFICATION BAND", words});
  }
  if (never_rewritten) reasons.push_back({"NEVER REWRITTEN", "the run wrote no boundary to it"});
  if (degenerate) {
    reasons.push_back({"DEGENERATE BOUNDARY", "its minimum passes its maximum", true});
  }
  if (ended_on < 0)
    reasons.push_back({"ON NO DISPLAY", "its boundary's centre is off them all", true});
  if (unidentified && !WrongDisplay()) {
    reasons.push_back({kNotIdentified, "no prompt named it, so it went to the primary display"});
  }
  for (const Failure& failure : failures) reasons.push_back({kDriverFault, failure.Words()});
  return reasons;
}

ScreenVerdicts::Box ScreenVerdicts::BoxOf(const ui::Rect& rect) {
  return {std::min<int64_t>(rect.left, rect.right), std::min<int64_t>(rect.top, rect.bottom),
          std::max<int64_t>(rect.left, rect.right), std::max<int64_t>(rect.top, rect.bottom)};
}

// The + 1 turns the inclusive Max edges into half-open ones: 0 to 1919 becomes 0 to 1920. It is
// done in int64_t, as 2147483647 + 1 would overflow 32 bits. Edges in the wrong order are swapped,
// so a degenerate boundary still has a centre.
ScreenVerdicts::Box ScreenVerdicts::BoundaryBox(const halvo::Boundary& b) {
  return {std::min<int64_t>(b.MinX, b.MaxX), std::min<int64_t>(b.MinY, b.MaxY),
          std::max<int64_t>(b.MinX, b.MaxX) + 1, std::max<int64_t>(b.MinY, b.MaxY) + 1};
}

// Equal edges pass: both belong to the boundary, which is then one pixel wide or high.
bool ScreenVerdicts::Degenerate(const halvo::Boundary& b) {
  return b.MaxX < b.MinX || b.MaxY < b.MinY;
}

// Where displays overlap, the first in the list wins. The right and bottom edges are outside, so x
// = 1920 is no longer on a display from 0 to 1920.
int ScreenVerdicts::DisplayAt(const std::vector<sim::DisplaySetup>& displays, int64_t x,
                              int64_t y) {
  for (size_t i = 0; i < displays.size(); ++i) {
    const Box box = BoxOf(displays[i].rect);
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A screen counts as never rewritten only in a run that set out to write boundaries (or whose
// screen count failed): a program that never aligns leaves every screen as it was, rightly. It
// counts as left to the primary only in a run that prompted at all.
ScreenVerdicts::ScreenVerdicts(const std::vector<sim::DisplaySetup>& displays,
                               const std::vector<sim::ScreenSetup>& screens,
                               const PromptDecisions& decisions,
                               const std::vector<sim::DriverCall>& calls) {
  namespace op = platform::driver_operation;
  verdicts_.resize(screens.size());
  std::vector<bool> rewritten(screens.size(), false);
  bool aligning = false;
  for (const sim::DriverCall& call : calls) {
    const bool known = call.screen >= 0 && static_cast<size_t>(call.screen) < screens.size();
    // A failed attempt to set a boundary makes the run an aligning one too, but only a successful
    // one marks its screen as rewritten.
    aligning |= call.operation == op::kSetTouchBoundary ||
                (call.operation == op::kGetScreenInfo && call.status != 0);
    if (known && call.operation == op::kSetTouchBoundary && call.status == 0) {
      rewritten[static_cast<size_t>(call.screen)] = true;
    }
    if (call.status == 0) continue;
    Count(known ? verdicts_[static_cast<size_t>(call.screen)].failures : driver_failures_, call);
  }
  for (size_t j = 0; j < screens.size(); ++j) {
    const sim::ScreenSetup& screen = screens[j];
    Verdict& v = verdicts_[j];
    // For a box from 0 to 1920 the centre taken below is (0 + 1920 - 1) / 2 = 959, midway between
    // the first and last pixel.
    const Box box = BoundaryBox(screen.boundary);
    v.degenerate = Degenerate(screen.boundary);
    // The display that holds the boundary's centre.
    v.ended_on =
        DisplayAt(displays, (box.left + box.right - 1) / 2, (box.top + box.bottom - 1) / 2);
    v.mounted_on = screen.mounted_on;
    v.boundary = screen.boundary;
    v.never_rewritten = aligning && !rewritten[j];
    // Needs never_rewritten set first: a boundary on the band that this run did not replace is
    // reported as never rewritten, not as a band.
    v.band = !v.never_rewritten && IsBand(screen.boundary, static_cast<int32_t>(j));
    // Takes the first display whose top left corner equals the calibration's position; with no
    // match calibrated_for stays empty.
    for (size_t i = 0; i < displays.size() && !v.calibrated_for; ++i) {
      if (displays[i].rect.left == screen.calibration.PositionX &&
          displays[i].rect.top == screen.calibration.PositionY) {
        v.calibrated_for = static_cast<int>(i);
      }
    }
    v.unidentified =
        !decisions.Prompts().empty() && !decisions.IdentifiedDisplay(static_cast<int32_t>(j));
  }
}

}  // namespace touchrig
