#include "tools/touchrig/SiteCheck.h"

#include <map>
#include <tuple>

#include "loader/StartupOptions.h"
#include "sim/driver/RigError.h"
#include "tools/touchrig/ConfigLint.h"
#include "tools/touchrig/DesktopPicture.h"
#include "tools/touchrig/LogonSeries.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/RigFileList.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace touchrig {
namespace {

// The driver's failed calls, each kind once with how often it failed.
void DriverFaults(const std::vector<sim::DriverCall>& calls, SiteCheck& site) {
  std::map<std::tuple<std::string, int32_t, int32_t>, size_t> failed;
  for (const sim::DriverCall& call : calls) {
    if (call.status != 0) ++failed[{call.operation, call.screen, call.status}];
  }
  for (const auto& [call, times] : failed) {
    const auto& [operation, screen, status] = call;
    site.Add(SiteCheck::kDriverFault,
             operation + (screen >= 0 ? " on screen " + std::to_string(screen) : "") +
                 " failed with status " + std::to_string(status) +
                 (times > 1 ? " (" + std::to_string(times) + " calls)" : ""));
  }
}

}  // namespace

void SiteCheck::Add(Outcome outcome, std::string finding) {
  outcomes |= 1u << outcome;
  if (!finding.empty()) findings.push_back(std::move(finding));
}

SiteCheck SiteCheck::Of(const std::string& rigFile) {
  SiteCheck site;
  site.rig = rigFile;
  try {
    const Rig rig = RigLoader::FromFile(rigFile);
    TemporaryFolder disk;
    ProgramRun run(rig, sim::ProgramSetup::Kind::kPelmar, "", disk.path());
    // The site's own file, as its Pelmar finds it, before any load.
    const std::string config = loader::ReadStartupOptions(run.computer().shell()).ConfigPath;
    if (!config.empty()) {
      const ConfigLint lint(run.computer().files(), config);
      for (const ConfigLint::Warning& warning : lint.Warnings()) {
        site.Add(kLint, config + ":" + std::to_string(warning.line) + ": " + warning.text);
      }
    }
    LogonSeries series(run, kLogons, LogonSeries::User::kAgain);
    const RunOutcome outcome = series.Run();
    const DesktopPicture picture(rig.computer.displays, run.computer().driver().Screens(),
                                 run.computer().events().All());
    site.picture = picture.Svg();
    site.displays = rig.computer.displays.size();
    for (const sim::ScreenSetup& screen : run.computer().driver().Screens()) {
      site.screens.push_back(DesktopPicture::HardwareText(screen));
    }
    bool aligned = true;
    for (size_t j = 0; j < site.screens.size(); ++j) {
      for (const std::string& fault : picture.AlignmentFaults(j)) {
        site.Add(kWrongDisplay, "screen " + std::to_string(j) + ": " + fault);
        aligned = false;
      }
    }
    const PromptDecisions prompts(rig.computer.displays, static_cast<int32_t>(site.screens.size()),
                                  run.computer().events().All());
    size_t untouched = 0;
    for (const PromptDecisions::Prompt& prompt : prompts.Prompts()) untouched += !prompt.touched;
    if (untouched) {
      site.Add(kUnanswered, std::to_string(untouched) + " of " +
                                std::to_string(prompts.Prompts().size()) + " prompts got no touch");
    }
    if (outcome.stalled) site.Add(kUnanswered, "the load never ended: " + *outcome.stalled);
    DriverFaults(run.computer().touchDriver().Calls(), site);
    for (const SettingChange& change : series.Report().last_logon_changes) {
      site.Add(kDrift, change.StillChangesAt(kLogons));
    }
    if (aligned && !outcome.stalled) site.Add(kAligned, "");
  } catch (const sim::RigError& error) {
    if (RigFileList::IsResultFile(rigFile)) {
      site.skipped = true;
    } else {
      site.Add(kUnusable, (error.path.empty() ? "/" : error.path) + ": " + error.why);
    }
  } catch (const std::exception& error) {
    site.Add(kUnusable, error.what());
  }
  return site;
}

}  // namespace touchrig
