#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace touchrig {

// One site as a fleet report shows it: Pelmar's load at two logons on the site's computer (the
// same user each time) and a lint of the site's own configuration file, told as outcomes, each
// with its findings in words, and the desktop picture after the loads.
struct SiteCheck {
  // A site may have several outcomes; kAligned only goes with those that leave every screen
  // where it is mounted.
  enum Outcome : uint8_t {
    kAligned,
    kWrongDisplay,
    kUnanswered,
    kDriverFault,
    kDrift,
    kLint,
    kUnusable,
    kOutcomes
  };
  // As the result file and the page name them.
  static constexpr std::array<const char*, kOutcomes> kKeys = {
      "aligned", "wrong_display", "unanswered", "driver_fault", "drift", "lint", "unusable"};
  static constexpr std::array<const char*, kOutcomes> kWords = {
      "all aligned",        "a screen on the wrong display",
      "prompts unanswered", "driver faults",
      "drift at logon 2",   "lint warnings",
      "unusable rig"};
  static constexpr int32_t kLogons = 2;

  std::string rig;
  bool skipped = false;   // a result file of touchrig's, no rig
  uint32_t outcomes = 0;  // a bit per Outcome
  size_t displays = 0;
  std::vector<std::string> screens;  // each screen's size and interface, as the picture names it
  std::vector<std::string> findings;
  std::string picture;  // SVG

  bool Has(Outcome outcome) const { return (outcomes >> outcome) & 1u; }
  void Add(Outcome outcome, std::string finding);

  static SiteCheck Of(const std::string& rigFile);
};

}  // namespace touchrig
