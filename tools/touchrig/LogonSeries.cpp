#include "tools/touchrig/LogonSeries.h"

#include "sim/driver/DriverStateJson.h"
#include "tools/touchrig/ResultJson.h"

namespace touchrig {

using Json = nlohmann::ordered_json;

Json LogonSeries::Settings() {
  sim::Computer& computer = run_.computer();
  return {{"screens", sim::DriverStateJson::WriteScreens(computer.driver().Screens())},
          {"double_click", ResultJson::DoubleClick(computer)}};
}

RunOutcome LogonSeries::Run() {
  RunOutcome outcome;
  const sim::ScriptedUser user = run_.computer().user();
  Json before = Settings();
  for (int32_t logon = 1; logon <= logons_; ++logon) {
    if (user_ == User::kAgain) run_.computer().user() = user;
    outcome = run_.Run();
    report_ = run_.Report();
    report_.logons = logon;
    Json after = Settings();
    // Most loads of a settled site change nothing, and the whole state compares at once.
    if (after != before) {
      std::vector<SettingChange>& changes = report_.last_logon_changes;
      const Json& screensBefore = before["screens"];
      const Json& screensAfter = after["screens"];
      for (size_t i = 0; i < screensBefore.size() && i < screensAfter.size(); ++i) {
        const std::vector<SettingChange> screen =
            SettingChange::Between(screensBefore[i], screensAfter[i], i);
        changes.insert(changes.end(), screen.begin(), screen.end());
      }
      const std::vector<SettingChange> system = SettingChange::Between(
          before["double_click"], after["double_click"], std::nullopt, "double_click");
      changes.insert(changes.end(), system.begin(), system.end());
    }
    before = std::move(after);
    if (outcome.stalled) break;
  }
  return outcome;
}

}  // namespace touchrig
