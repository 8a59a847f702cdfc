#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/touchrig/Rig.h"

namespace touchrig {

// What a new configuration file would change at each captured site: the load runs on the
// site's computer once with the site's own file and once with the new one, and the screens'
// settings after each run are compared.
class RolloutPreview {
 public:
  static constexpr int kSafe = 0;
  static constexpr int kHarmful = 1;
  static constexpr int kUnusable = 2;  // the new file or a rig cannot be read
  // A scale below this is taken for a mistake: the shipped ones are in the thousands.
  static constexpr int32_t kTinyScale = 0x100;

  struct Change {
    size_t screen = 0;
    std::string field;  // "calibration.HalvoDx", as the rig format names it
    nlohmann::ordered_json before;
    nlohmann::ordered_json after;
  };
  struct Site {
    std::string rig;
    std::string error;  // the rig could not be used
    std::vector<Change> changes;
    std::vector<std::string> harms;
  };

  explicit RolloutPreview(std::string newConfig);

  Site PreviewSite(const std::string& rigFile) const;
  // Every site, on all cores; `progress` (may be null) gets a line that counts them.
  std::vector<Site> PreviewAll(const std::vector<std::string>& rigFiles,
                               std::ostream* progress) const;

  // `touchrig preview --config NEW.TXT [--result OUT.json] RIG|FOLDER...`
  static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  // The screens' settings after Pelmar's load on the rig's computer.
  static nlohmann::ordered_json LoadedScreens(const Rig& rig);
  void CheckHarms(const Rig& rig, const nlohmann::ordered_json& after, Site& site) const;

  std::string newConfig_;
  std::set<std::string> newKeys_;  // the keys the new file sets
};

}  // namespace touchrig
