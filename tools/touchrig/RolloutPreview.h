#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/touchrig/Rig.h"

namespace touchrig {

class ProgramRun;
class ProgressLine;

// What a new configuration file would change at each captured site: the load runs on the
// site's computer once with the site's own file and once with the new one in its place (where
// Pelmar looks for it there), and everything the load writes is compared: every screen's driver
// settings and Windows' double-click settings.
class RolloutPreview {
 public:
  static constexpr int kSafe = 0;
  static constexpr int kHarmful = 1;
  static constexpr int kUnusable = 2;  // the new file, a rig or the command line cannot be used
  // A scale below this is taken for a mistake: the shipped ones are in the thousands.
  static constexpr int32_t kTinyScale = 0x100;

  struct Change {
    std::optional<size_t> screen;  // none: a Windows setting
    std::string field;             // "calibration.HalvoDx", as the rig format names it
    nlohmann::ordered_json before;
    nlohmann::ordered_json after;
  };
  struct Site {
    std::string rig;
    std::string error;     // the rig could not be used
    bool skipped = false;  // a result file of touchrig's, no rig
    std::vector<Change> changes;
    std::vector<std::string> harms;
  };

  explicit RolloutPreview(std::string newConfig);

  Site PreviewSite(const std::string& rigFile) const;
  // Every site, on all cores; `progress` (may be null) counts them.
  std::vector<Site> PreviewAll(const std::vector<std::string>& rigFiles,
                               ProgressLine* progress) const;

  // `touchrig preview --config NEW.TXT [--result OUT.json] RIG|FOLDER...`
  static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  // What Pelmar's load leaves on a computer: the driver's screens and Windows' double-click
  // settings, named as a touchrig result names them.
  struct Loaded {
    nlohmann::ordered_json screens;
    nlohmann::ordered_json doubleClick;
  };
  static Loaded Load(ProgramRun& run);
  static void Compare(const Loaded& before, const Loaded& after, Site& site);
  void CheckHarms(const Rig& rig, const nlohmann::ordered_json& after, Site& site) const;

  std::string newConfig_;
  std::set<std::string> newKeys_;  // the keys the new file sets
};

}  // namespace touchrig
