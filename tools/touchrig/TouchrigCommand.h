#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace touchrig {

// The touchrig command line: runs one program of the suite on the computer a rig describes.
// Exit status 0 when the program ran (whatever it did), 2 for a rig it refuses (one line on
// `err`: "<file>: <json path>: <why>", the whole document being "/"), 1 for anything else;
// `--help` prints the usage on `out` and gives 0.
class TouchrigCommand {
 public:
  static constexpr int kRan = 0;
  static constexpr int kFailed = 1;
  static constexpr int kBadRig = 2;

  static constexpr const char* kUsage =
      "usage: touchrig pelmar|kestrum|video RIG.json [--args \"TEXT\"] [--result OUT.json] "
      "[--picture OUT.svg] [--quiet]\n"
      "       touchrig pelmar RIG.json --logons N [...]\n"
      "       touchrig lint TOUCHCFG.TXT...\n"
      "       touchrig preview --config NEW.TXT [--logons N] [--result OUT.json] "
      "RIG.json|FOLDER...\n"
      "       touchrig report RIG.json|FOLDER... --html OUT.html [--result OUT.json]\n"
      "       touchrig --help";

  // `args` without the command's own name.
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  struct Options {
    std::string program;
    std::string rig_file;
    std::string argument_text;
    std::string result_file;
    std::string picture_file;
    std::optional<int32_t> logons;  // loads in a row on one computer
    bool quiet = false;
    bool help = false;
  };
  // False on bad usage.
  static bool Parse(const std::vector<std::string>& args, Options& options);
};

}  // namespace touchrig
