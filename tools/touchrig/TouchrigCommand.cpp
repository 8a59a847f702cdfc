/*
 * Turns the command line into one simulated run and its outputs. Run first hands lint, report and
 * preview to their own classes; other arguments go through Parse, then the rig is loaded and the
 * program is run once or as a logon series. Events reach the transcript while the program runs,
 * whereas the result file and the picture are written afterwards from the state left in the
 * computer. A failure to write either one gives kFailed even though the program itself ran.
 */
#include "tools/touchrig/TouchrigCommand.h"

#include <charconv>
#include <exception>
#include <fstream>
#include <optional>

#include "sim/driver/RigError.h"
#include "tools/touchrig/ConfigLint.h"
#include "tools/touchrig/DesktopPicture.h"
#include "tools/touchrig/FleetReport.h"
#include "tools/touchrig/HostFiles.h"
#include "tools/touchrig/LogonSeries.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/ResultJson.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/RolloutPreview.h"
#include "tools/touchrig/Transcript.h"

namespace touchrig {
namespace {

// Prints what the last logon of a series changed, one line per setting, or a single line when
// nothing changed. A change without a screen index is printed without the "screen N" part.
void ReportLastLogon(const LoadReport& report, std::ostream& err) {
  const std::string logon = "touchrig: logon " + std::to_string(report.logons.value_or(1));
  if (report.last_logon_changes.empty()) err << logon << " changed nothing: the site has settled\n";
  for (const SettingChange& change : report.last_logon_changes) {
    err << logon << " changed "
        << (change.screen ? "screen " + std::to_string(*change.screen) + " " : "") << change.field
        << " " << change.before.dump() << " -> " << change.after.dump() << "\n";
  }
}

}  // namespace

// Fills options from left to right and stops at the first bad argument, so options may be partly
// filled when this returns false. A repeated option keeps its last value.
bool TouchrigCommand::Parse(const std::vector<std::string>& args, Options& options) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      // Returns before the positional arguments are counted, so --help works without a program or
      // rig; a bad argument ahead of it still fails.
      options.help = true;
      return true;
    }
    if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--args" || arg == "--result" || arg == "--picture") {
      // The next argument is taken as the value whatever it looks like: in "--result --quiet", the
      // result file is named "--quiet".
      if (i + 1 >= args.size()) return false;
      (arg == "--args"     ? options.argument_text
       : arg == "--result" ? options.result_file
                           : options.picture_file) = args[++i];
    } else if (arg == "--logons") {
      if (i + 1 >= args.size()) return false;
      // An empty result means the count was refused, which makes the whole command line bad usage.
      options.logons = LogonSeries::ReadCount(args[++i]);
      if (!options.logons) return false;
    } else if (arg.starts_with("--")) {
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return false;
  options.program = positional[0];
  options.rig_file = positional[1];
  // A logon series is accepted for pelmar only; the other programs run once.
  if (options.logons && options.program != "pelmar") return false;
  return options.program == "pelmar" || options.program == "kestrum" || options.program == "video";
}

int TouchrigCommand::Run(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
  // These words are recognised only as the first argument, and must be handled before Parse, which
  // accepts just the three program names.
  if (!args.empty() && args[0] == "lint") {
    return ConfigLint::Main({args.begin() + 1, args.end()}, out, err);
  }
  if (!args.empty() && args[0] == "report") {
    return FleetReport::Main({args.begin() + 1, args.end()}, out, err);
  }
  if (!args.empty() && args[0] == "preview") {
    return RolloutPreview::Main({args.begin() + 1, args.end()}, out, err);
  }
  Options options;
  if (!Parse(args, options)) {
    err << kUsage << "\n";
    return kFailed;
  }
  if (options.help) {
    out << kUsage << "\n";
    return kRan;
  }
  std::optional<Rig> rig;
  try {
    rig = RigLoader::FromFile(options.rig_file);
  } catch (const sim::RigError& error) {
    err << options.rig_file << ": " << (error.path.empty() ? "/" : error.path) << ": " << error.why
        << "\n";
    return kBadRig;
  }
  // Warnings do not stop the run; they go to err, apart from the transcript on out.
  for (const std::string& warning : rig->warnings)
    err << options.rig_file << ": " << warning << "\n";

  try {
    // Parse has already limited the name to three values, so whatever is left here is pelmar.
    const sim::ProgramSetup::Kind program =
        options.program == "kestrum" ? sim::ProgramSetup::Kind::kKestrum
        : options.program == "video" ? sim::ProgramSetup::Kind::kVideo
                                     : sim::ProgramSetup::Kind::kPelmar;
    ProgramRun run(*rig, program, options.argument_text);
    Transcript transcript(out, run.computer().touchDriver());
    if (!options.quiet) {
      // The listener must be set before the run starts, or the events up to that point would be
      // missing from the printed account.
      run.computer().events().SetListener(
          [&transcript](const sim::Event& event) { transcript.OnEvent(event); });
    }
    // The series is built even without --logons, with a count of 1, but then it is not used: run
    // is started directly.
    LogonSeries series(run, options.logons.value_or(1));
    const RunOutcome outcome = options.logons ? series.Run() : run.Run();
    const LoadReport report = options.logons ? series.Report() : run.Report();
    if (!options.quiet) transcript.End(outcome);
    if (options.logons) ReportLastLogon(report, err);
    if (!options.result_file.empty()) {
      std::ofstream result(options.result_file, std::ios::binary | std::ios::trunc);
      ResultJson::Write(result, run.computer(), outcome, report);
      // Closing flushes the buffered output, so the check below also catches errors that appear
      // only on the final write, such as a full disk.
      result.close();
      if (!result) {
        err << "touchrig: cannot write " << options.result_file << "\n";
        return kFailed;
      }
    }
    if (!options.picture_file.empty()) {
      const DesktopPicture picture(rig->computer.displays, run.computer().driver().Screens(),
                                   run.computer().events().All(),
                                   run.computer().touchDriver().Calls());
      if (!HostFiles::Write(options.picture_file, picture.Svg())) {
        err << "touchrig: cannot write " << options.picture_file << "\n";
        return kFailed;
      }
    }
    return kRan;
  } catch (const std::exception& error) {
    err << "touchrig: " << error.what() << "\n";
    return kFailed;
  }
}

}  // namespace touchrig
