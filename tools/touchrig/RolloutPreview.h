#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/touchrig/Rig.h"
#include "tools/touchrig/SettingChange.h"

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
  // A site lives with the new file logon after logon: by default the second logon shows whether
  // the load settles there.
  static constexpr int32_t kLogons = 2;

  using Change = SettingChange;
  struct Site {
    std::string rig;
    std::string error;     // the rig could not be used
    bool skipped = false;  // a result file of touchrig's, no rig
    std::vector<Change> changes;
    std::vector<std::string> harms;
  };

  // `logons`: how many loads in a row the new file gets; what the last still changes is drift.
  explicit RolloutPreview(std::string newConfig, int32_t logons = kLogons);

  Site PreviewSite(const std::string& rigFile) const;
  // Every site, on all cores; `progress` (may be null) counts them.
  std::vector<Site> PreviewAll(const std::vector<std::string>& rigFiles,
                               ProgressLine* progress) const;

  // `touchrig preview --config NEW.TXT [--logons N] [--result OUT.json] RIG|FOLDER...`
  static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  void CheckHarms(const Rig& rig, const nlohmann::ordered_json& after, Site& site) const;

  std::string newConfig_;
  int32_t logons_;
  std::set<std::string> newKeys_;  // the keys the new file sets
};

}  // namespace touchrig
