#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "sim/Computer.h"
#include "tools/touchrig/SettingChange.h"

namespace touchrig {

// What Pelmar's load leaves on a computer for the site to live with: every screen's driver
// settings and Windows' double-click settings, named as a result file names them. Logon series
// and rollout previews compare two of them.
class SiteSettings {
 public:
  // {"screens": [...], "double_click": {...}}
  static nlohmann::ordered_json Of(sim::Computer& computer);
  // Every screen field and double-click setting whose value differs, screens in order first.
  static std::vector<SettingChange> Changes(const nlohmann::ordered_json& before,
                                            const nlohmann::ordered_json& after);
};

}  // namespace touchrig
