#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace touchrig {

// One setting that a run changed: a screen's field or a system-wide one.
struct SettingChange {
  std::optional<size_t> screen;  // none for the double-click settings
  std::string field;             // "calibration.OffsetX", "double_click.time", as a rig names it
  nlohmann::ordered_json before;
  nlohmann::ordered_json after;

  // Every field, nested objects' fields named with dots after `prefix`, whose value differs.
  static std::vector<SettingChange> Between(const nlohmann::ordered_json& before,
                                            const nlohmann::ordered_json& after,
                                            std::optional<size_t> screen,
                                            const std::string& prefix = "");

  // The change as a drift at a later logon, e.g. "calibration.HalvoDx still changes at logon 2:
  // 3980 -> 4000"; whose setting it is, the caller names.
  std::string StillChangesAt(int32_t logon) const;
};

}  // namespace touchrig
