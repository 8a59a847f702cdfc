/*
 * Runs one captured site with its own configuration and sums the result up as a set of outcome
 * bits plus findings in words. Of lints the file first, then puts the computer through a series of
 * logons and reads the picture, verdicts, prompts and drift from what the series left, so those
 * steps must stay behind the run. A rig that fails is told in the returned SiteCheck rather than
 * thrown.
 */
#include "tools/touchrig/SiteCheck.h"

#include "loader/StartupOptions.h"
#include "sim/driver/RigError.h"
#include "tools/touchrig/ConfigLint.h"
#include "tools/touchrig/DesktopPicture.h"
#include "tools/touchrig/LogonSeries.h"
#include "tools/touchrig/PelmarNumbering.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/RigFileList.h"
#include "tools/touchrig/RigLoader.h"

namespace touchrig {

// Each Outcome is a bit number, so a site can have several at once, and adding one twice leaves
// outcomes as it was. An empty finding sets the bit without adding a line of text.
void SiteCheck::Add(Outcome outcome, std::string finding) {
  outcomes |= 1u << outcome;
  if (!finding.empty()) findings.push_back(std::move(finding));
}

SiteCheck SiteCheck::Of(const std::string& rigFile) {
  SiteCheck site;
  site.rig = rigFile;
  try {
    const Rig rig = RigLoader::FromFile(rigFile);
    ProgramRun run(rig, sim::ProgramSetup::Kind::kPelmar, "");
    // The site's own file, as its Pelmar finds it, before any load.
    const std::string config = loader::ReadStartupOptions(run.computer().shell()).ConfigPath;
    // With an empty path there is no file to lint, but the logons are still run.
    if (!config.empty()) {
      const ConfigLint lint(run.computer().files(), config);
      for (const ConfigLint::Warning& warning : lint.Warnings()) {
        site.Add(kLint, config + ":" + std::to_string(warning.line) + ": " + warning.text);
      }
    }
    LogonSeries series(run, kLogons, LogonSeries::User::kAgain);
    const RunOutcome outcome = series.Run();
    const DesktopPicture picture(rig.computer.displays, run.computer().driver().Screens(),
                                 run.computer().events().All(),
                                 run.computer().touchDriver().Calls());
    site.picture = picture.Svg();
    site.displays = rig.computer.displays.size();
    for (const sim::ScreenSetup& screen : run.computer().driver().Screens()) {
      site.screens.push_back(DesktopPicture::HardwareText(screen));
    }
    // The picture's verdicts, in its words: a fault is the driver's, a screen no prompt named
    // is the prompts', anything else leaves the screen off its display.
    bool aligned = true;
    const std::vector<ScreenVerdicts::Verdict>& verdicts = picture.Verdicts().Screens();
    for (size_t j = 0; j < verdicts.size(); ++j) {
      for (const ScreenVerdicts::Reason& reason : verdicts[j].Reasons()) {
        const Outcome kind = reason.kind == ScreenVerdicts::kDriverFault     ? kDriverFault
                             : reason.kind == ScreenVerdicts::kNotIdentified ? kUnanswered
                                                                             : kWrongDisplay;
        // Only kWrongDisplay clears aligned: a screen that no prompt named but that is still on
        // its display can make the site both kUnanswered and kAligned.
        aligned = aligned && kind != kWrongDisplay;
        site.Add(kind, PelmarNumbering::Screen(static_cast<int64_t>(j)) + ": " + reason.Text());
      }
    }
    for (const ScreenVerdicts::Failure& failure : picture.Verdicts().DriverFailures()) {
      site.Add(kDriverFault, failure.Words());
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
    for (const SettingChange& change : series.Report().last_logon_changes) {
      site.Add(kDrift,
               (change.screen ? PelmarNumbering::Screen(static_cast<int64_t>(*change.screen)) + ": "
                              : "") +
                   change.StillChangesAt(kLogons));
    }
    // Lint warnings, drift and driver faults do not stand in the way of kAligned; a screen off its
    // display or a load that never ended does.
    if (aligned && !outcome.stalled) site.Add(kAligned, "");
  } catch (const sim::RigError& error) {
    if (RigFileList::IsResultFile(rigFile)) {
      site.skipped = true;
    } else {
      site.Add(kUnusable, (error.path.empty() ? "/" : error.path) + ": " + error.why);
    }
  } catch (const std::exception& error) {
    // Findings added before the failure stay, so kUnusable can stand beside kLint.
    site.Add(kUnusable, error.what());
  }
  return site;
}

}  // namespace touchrig
