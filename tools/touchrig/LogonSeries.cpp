/*
 * Repeats a run on one computer and compares the settings around each load, so the report left at
 * the end describes the last one.
 */
#include "tools/touchrig/LogonSeries.h"

#include <charconv>

#include "tools/touchrig/SiteSettings.h"

namespace touchrig {

std::optional<int32_t> LogonSeries::ReadCount(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text already fails in from_chars, before front() is reached.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '+' ||
      value < 1 || value > kMaxLogons) {
    return std::nullopt;
  }
  return value;
}

RunOutcome LogonSeries::Run() {
  RunOutcome outcome;
  // A copy from before the first load, which kAgain puts back each time.
  const sim::ScriptedUser user = run_.computer().user();
  nlohmann::ordered_json before = SiteSettings::Of(run_.computer());
  for (int32_t logon = 1; logon <= logons_; ++logon) {
    if (user_ == User::kAgain) run_.computer().user() = user;
    outcome = run_.Run();
    report_ = run_.Report();
    report_.logons = logon;
    nlohmann::ordered_json after = SiteSettings::Of(run_.computer());
    report_.last_logon_changes = SiteSettings::Changes(before, after);
    // Copied here because the next line moves it away.
    if (logon == 1) afterFirst_ = after;
    before = std::move(after);
    if (outcome.stalled) break;
  }
  return outcome;
}

}  // namespace touchrig
