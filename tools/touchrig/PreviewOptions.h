#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace touchrig {

// The command line of touchrig's commands over many sites. `preview`: --config NEW.TXT, optional
// --logons N and --result OUT.json; `report`: --html OUT.html and optional --result OUT.json. Both
// take at least one rig or folder of rigs. Anything else starting with '-' is an unknown option,
// never a rig.
struct PreviewOptions {
  enum class Command { kPreview, kReport };

  static constexpr const char* kUsage =
      "usage: touchrig preview --config NEW.TXT [--logons N] [--result OUT.json] "
      "RIG.json|FOLDER...";
  static constexpr const char* kReportUsage =
      "usage: touchrig report RIG.json|FOLDER... --html OUT.html [--result OUT.json]";

  explicit PreviewOptions(Command which = Command::kPreview) : command(which) {}

  Command command;
  std::string config;
  std::string html;
  std::string result;
  int32_t logons = 2;  // the new file's loads in a row: the second shows drift
  std::vector<std::string> rigs;

  const char* Usage() const { return command == Command::kReport ? kReportUsage : kUsage; }
  // Why the command line cannot be used, empty when it can.
  std::string Parse(const std::vector<std::string>& args);
};

}  // namespace touchrig
