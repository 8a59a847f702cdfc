#include "tools/touchrig/PreviewOptions.h"

#include "tools/touchrig/LogonSeries.h"

namespace touchrig {

std::string PreviewOptions::Parse(const std::vector<std::string>& args) {
  bool configGiven = false;
  bool resultGiven = false;
  bool logonsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--config" || arg == "--result") {
      bool& given = arg == "--config" ? configGiven : resultGiven;
      if (given) return arg + " is given twice";
      if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " needs a file";
      given = true;
      (arg == "--config" ? config : result) = args[++i];
    } else if (arg == "--logons") {
      if (logonsGiven) return arg + " is given twice";
      logonsGiven = true;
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
  if (!configGiven) return "--config NEW.TXT is missing";
  if (rigs.empty()) return "no rig or folder of rigs is given";
  return {};
}

}  // namespace touchrig
