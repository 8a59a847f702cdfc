#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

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

  LogonSeries(ProgramRun& run, int32_t logons, User user = User::kContinues)
      : run_(run), logons_(logons), user_(user) {}

  // Runs the loads in a row; a load that stalls ends the series. The outcome is the last load's.
  RunOutcome Run();
  // How many loads ran, what the last one kept from the driver, and which of the screens' fields
  // and double-click settings it changed.
  const LoadReport& Report() const { return report_; }

 private:
  // The driver's screens and the double-click settings, as the result file names them.
  nlohmann::ordered_json Settings();

  ProgramRun& run_;
  int32_t logons_;
  User user_;
  LoadReport report_;
};

}  // namespace touchrig
