#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/DisplaySetup.h"
#include "sim/driver/DriverCall.h"
#include "sim/driver/DriverSetup.h"
#include "tools/touchrig/PromptDecisions.h"

namespace touchrig {

// Where each touch screen ended after a run and what is wrong with it, from the displays, the
// driver's screens as the run left them, the prompts' decisions and the calls that reached the
// driver.
class ScreenVerdicts {
 public:
  // Calls of one operation that failed with one status.
  struct Failure {
    std::string call;
    int32_t status = 0;
    int64_t count = 0;
    std::string Words() const;
  };
  // Kinds a reader (the fleet report) sorts by.
  static constexpr const char* kNotIdentified = "NOT IDENTIFIED";
  static constexpr const char* kDriverFault = "DRIVER FAULT";
  // One thing wrong: its kind, in capitals so that it reads without colour, and why.
  struct Reason {
    std::string kind;
    std::string why;
    bool geometric = false;  // the boundary's own shape or place, which the legend gives apart
    std::string Text() const { return kind + ": " + why; }
  };
  struct Verdict {
    int ended_on = -1;  // the display holding the boundary's centre; -1: none
    std::optional<int> mounted_on;
    bool band = false;  // left on its identification band
    halvo::Boundary boundary{};
    bool never_rewritten = false;  // the run wrote no boundary to it
    bool degenerate = false;
    bool unidentified = false;          // prompted for, but no prompt named it
    std::optional<int> calibrated_for;  // the display its calibration names
    std::vector<Failure> failures;

    bool WrongDisplay() const { return mounted_on && *mounted_on != ended_on; }
    bool Fault() const { return !Reasons().empty(); }
    // Each thing wrong; empty when nothing is.
    std::vector<Reason> Reasons() const;
  };

  // Desktop rectangles in 64 bits: a boundary's edges may lie anywhere in 32 bits.
  struct Box {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
    bool Empty() const { return right <= left || bottom <= top; }
  };
  static Box BoxOf(const ui::Rect& rect);
  // Boundary edges are inclusive: MaxX is the last pixel of the boundary.
  static Box BoundaryBox(const halvo::Boundary& boundary);
  static bool Degenerate(const halvo::Boundary& boundary);
  // The display whose area holds the point, or -1.
  static int DisplayAt(const std::vector<sim::DisplaySetup>& displays, int64_t x, int64_t y);

  ScreenVerdicts(const std::vector<sim::DisplaySetup>& displays,
                 const std::vector<sim::ScreenSetup>& screens, const PromptDecisions& decisions,
                 const std::vector<sim::DriverCall>& calls);

  const std::vector<Verdict>& Screens() const { return verdicts_; }
  // Failed calls that name no screen of the driver (the screen count, an unknown index).
  const std::vector<Failure>& DriverFailures() const { return driver_failures_; }

 private:
  std::vector<Verdict> verdicts_;
  std::vector<Failure> driver_failures_;
};

}  // namespace touchrig
