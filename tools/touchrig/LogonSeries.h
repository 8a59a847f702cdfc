#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "tools/touchrig/LoadReport.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/RunOutcome.h"

namespace touchrig {

// Pelmar's load at logon after logon on one simulated computer: the driver, Windows' settings,
// the disk and the registry keep what each load left; the marker and the prompts come again, and
// the rig's user goes on down its list. A site has settled when the last load changed nothing.
class LogonSeries {
 public:
  // How the rig's user meets the loads after the first.
  enum class User {
    kContinues,  // goes on down its list, as touchrig's --logons
    kAgain,      // starts its list again at every logon: the same user every time
  };

  // A series is at most this long.
  static constexpr int32_t kMaxLogons = 1000;
  // A count of loads as a command line gives it: 1 to kMaxLogons, decimal digits only.
  static std::optional<int32_t> ReadCount(std::string_view text);

  LogonSeries(ProgramRun& run, int32_t logons, User user = User::kContinues)
      : run_(run), logons_(logons), user_(user) {}

  // Runs the loads in a row; a load that stalls ends the series. The outcome is the last load's.
  RunOutcome Run();
  // How many loads ran, what the last one kept from the driver, and which of the screens' fields
  // and double-click settings it changed.
  const LoadReport& Report() const { return report_; }
  // The screens' and double-click settings after the first load (see SiteSettings).
  const nlohmann::ordered_json& AfterFirst() const { return afterFirst_; }

 private:
  ProgramRun& run_;
  int32_t logons_;
  User user_;
  LoadReport report_;
  nlohmann::ordered_json afterFirst_;
};

}  // namespace touchrig
