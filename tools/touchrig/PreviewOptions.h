#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace touchrig {

// `touchrig preview`'s command line: --config NEW.TXT, optional --logons N and --result OUT.json,
// and at least one rig or folder of rigs. Anything else starting with '-' is an unknown option,
// never a rig.
struct PreviewOptions {
  static constexpr const char* kUsage =
      "usage: touchrig preview --config NEW.TXT [--logons N] [--result OUT.json] "
      "RIG.json|FOLDER...";

  std::string config;
  std::string result;
  int32_t logons = 2;  // the new file's loads in a row: the second shows drift
  std::vector<std::string> rigs;

  // Why the command line cannot be used, empty when it can.
  std::string Parse(const std::vector<std::string>& args);
};

}  // namespace touchrig
