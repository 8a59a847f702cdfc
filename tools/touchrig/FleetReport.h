#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tools/touchrig/SiteCheck.h"

namespace touchrig {

class ProgressLine;

// `touchrig report`: every site checked on all cores (see SiteCheck), one self-contained HTML
// page for the fleet (see ReportPage) and, on request, the same as JSON.
class FleetReport {
 public:
  static constexpr int kAllAligned = 0;
  static constexpr int kFindings = 1;
  static constexpr int kUnusable = 2;  // a rig, an output file or the command line

  // Every site, in the rigs' order; `progress` (may be null) counts them.
  static std::vector<SiteCheck> CheckAll(const std::vector<std::string>& rigs,
                                         ProgressLine* progress);
  // The sites that are no result files, with a summary: sites by outcome, screens by size and
  // interface. Texts from the rigs are written as the result files write them.
  static nlohmann::ordered_json Result(const std::vector<SiteCheck>& sites);

  // `touchrig report RIG|FOLDER... --html OUT.html [--result OUT.json]`
  static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace touchrig
