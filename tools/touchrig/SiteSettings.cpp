/*
 * Captures a computer's screen settings and double-click settings as one JSON object, and lists
 * what differs between two such captures. Changes needs both arguments in the shape Of builds,
 * because at() throws when "screens" or "double_click" is missing.
 */
#include "tools/touchrig/SiteSettings.h"

#include "sim/driver/DriverStateJson.h"
#include "tools/touchrig/ResultJson.h"

namespace touchrig {

using Json = nlohmann::ordered_json;

Json SiteSettings::Of(sim::Computer& computer) {
  return {{"screens", sim::DriverStateJson::WriteScreens(computer.driver().Screens())},
          {"double_click", ResultJson::DoubleClick(computer)}};
}

std::vector<SettingChange> SiteSettings::Changes(const Json& before, const Json& after) {
  std::vector<SettingChange> changes;
  // Most loads of a settled site change nothing, and the whole state compares at once.
  if (before == after) return changes;
  const Json& screensBefore = before.at("screens");
  const Json& screensAfter = after.at("screens");
  // Screens are paired by position up to the shorter list: with 3 before and 2 after, only screens
  // 0 and 1 are compared.
  for (size_t i = 0; i < screensBefore.size() && i < screensAfter.size(); ++i) {
    const std::vector<SettingChange> screen =
        SettingChange::Between(screensBefore[i], screensAfter[i], i);
    changes.insert(changes.end(), screen.begin(), screen.end());
  }
  // std::nullopt stands in for the screen index, as these settings belong to the whole computer.
  const std::vector<SettingChange> system = SettingChange::Between(
      before.at("double_click"), after.at("double_click"), std::nullopt, "double_click");
  changes.insert(changes.end(), system.begin(), system.end());
  return changes;
}

}  // namespace touchrig
