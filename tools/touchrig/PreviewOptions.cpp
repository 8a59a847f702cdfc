/*
 * Reads the arguments in one pass into the options, then checks what only the whole line can show:
 * a missing required file, no rigs, or two outputs under one name. The command set at construction
 * decides which options exist, so --html is unknown to preview and --logons to report. Fields are
 * filled as the arguments are read and stay filled when a message is returned, so use them only
 * after an empty one. Rigs are appended, so one object serves one Parse.
 */
#include "tools/touchrig/PreviewOptions.h"

#include "tools/touchrig/LogonSeries.h"

namespace touchrig {

std::string PreviewOptions::Parse(const std::vector<std::string>& args) {
  const bool report = command == Command::kReport;
  const std::string required = report ? "--html" : "--config";
  bool requiredGiven = false;
  bool resultGiven = false;
  bool logonsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == required || arg == "--result") {
      bool& given = arg == required ? requiredGiven : resultGiven;
      if (given) return arg + " is given twice";
      // An empty file name is refused as well, because an empty `result` is how the options say
      // that no result file was asked for.
      if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " needs a file";
      given = true;
      (arg == "--result" ? result : report ? html : config) = args[++i];
    } else if (arg == "--logons" && !report) {
      if (logonsGiven) return arg + " is given twice";
      logonsGiven = true;
      // The index moves on only when a value follows, so the count is not read again as a rig. A
      // `--logons` that ends the line gives nullopt and gets the same message as a bad count.
      const std::optional<int32_t> count =
          i + 1 < args.size() ? LogonSeries::ReadCount(args[++i]) : std::nullopt;
      if (!count) {
        return "--logons needs a count from 1 to " + std::to_string(LogonSeries::kMaxLogons);
      }
      logons = *count;
    } else if (arg.starts_with("-")) {
      return "unknown option " + arg;
    } else {
      rigs.push_back(arg);
    }
  }
  // These checks wait for the end of the loop because options and rigs may come in any order. A
  // bare `touchrig preview` is told of the missing --config first, not of the missing rig.
  if (!requiredGiven) return report ? "--html OUT.html is missing" : "--config NEW.TXT is missing";
  if (rigs.empty()) return "no rig or folder of rigs is given";
  if (report && !result.empty() && result == html) return "--html and --result name one file";
  return {};
}

}  // namespace touchrig
