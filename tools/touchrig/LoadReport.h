#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/touchrig/SettingChange.h"

namespace touchrig {

// What touchrig tells of Pelmar's loads beyond the state they left.
struct LoadReport {
  // By screen index, the offsets the last load kept from the driver ("OffsetX", "OffsetY").
  std::map<int32_t, std::vector<std::string>> offsets_kept;
  // For loads run logon after logon: how many ran, and what the last one changed.
  std::optional<int32_t> logons;
  std::vector<SettingChange> last_logon_changes;
};

}  // namespace touchrig
