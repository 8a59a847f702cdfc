/*
 * Checks a fleet of rig files and turns the outcomes into an HTML page, an optional JSON file, a
 * summary line and an exit status. Main parses the options, lists the rigs and tries the output
 * paths before CheckAll runs the sites through SitePool. Result then folds the checks into one
 * JSON value, which feeds both files, and the printed counts are read back from it, not counted
 * again. Progress and problems go to err, the summary line to out.
 */
#include "tools/touchrig/FleetReport.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "sim/driver/ByteEscapedUtf8.h"
#include "tools/touchrig/HostFiles.h"
#include "tools/touchrig/PreviewOptions.h"
#include "tools/touchrig/ProgressLine.h"
#include "tools/touchrig/ReportPage.h"
#include "tools/touchrig/RigFileList.h"
#include "tools/touchrig/SitePool.h"

namespace touchrig {
namespace {

using Json = nlohmann::ordered_json;
using sim::ByteEscapedUtf8;

Json Texts(const std::vector<std::string>& texts) {
  Json list = Json::array();
  // Encoded first because dump() throws on a string that is not valid UTF-8.
  for (const std::string& text : texts) list.push_back(ByteEscapedUtf8::Encode(text));
  return list;
}

}  // namespace

std::vector<SiteCheck> FleetReport::CheckAll(const std::vector<std::string>& rigs,
                                             ProgressLine* progress) {
  return SitePool::Run<SiteCheck>(rigs, progress, &SiteCheck::Of);
}

Json FleetReport::Result(const std::vector<SiteCheck>& sites) {
  Json list = Json::array();
  std::array<size_t, SiteCheck::kOutcomes> counts{};
  // Sorted by screen text, so the summary's order does not depend on the order of the sites.
  std::map<std::string, size_t> screens;
  size_t skipped = 0;
  for (const SiteCheck& site : sites) {
    if (site.skipped) {
      ++skipped;
      continue;
    }
    Json outcomes = Json::array();
    for (size_t k = 0; k < SiteCheck::kOutcomes; ++k) {
      // A site can hold several outcomes and counts once under each, so the counts may add up to
      // more than the number of sites.
      if (!site.Has(static_cast<SiteCheck::Outcome>(k))) continue;
      outcomes.push_back(SiteCheck::kKeys[k]);
      ++counts[k];
    }
    for (const std::string& screen : site.screens) ++screens[screen];
    list.push_back({{"rig", ByteEscapedUtf8::Encode(site.rig)},
                    {"outcomes", outcomes},
                    {"displays", site.displays},
                    {"screens", Texts(site.screens)},
                    {"findings", Texts(site.findings)}});
  }
  Json byOutcome = Json::object();
  // Zero counts are written too: Main looks up every key through a const reference, where
  // operator[] must not meet a missing one.
  for (size_t k = 0; k < SiteCheck::kOutcomes; ++k) byOutcome[SiteCheck::kKeys[k]] = counts[k];
  Json byScreen = Json::array();
  for (const auto& [screen, count] : screens)
    byScreen.push_back({{"screen", screen}, {"count", count}});
  // Taken before the list is moved from below; skipped sites are not in it.
  const size_t checked = list.size();
  return {{"sites", std::move(list)},
          {"summary",
           {{"sites", checked},
            {"skipped", skipped},
            {"outcomes", std::move(byOutcome)},
            {"screens", std::move(byScreen)}}}};
}

int FleetReport::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PreviewOptions options(PreviewOptions::Command::kReport);
  if (const std::string problem = options.Parse(args); !problem.empty()) {
    err << "touchrig report: " << problem << "\n" << options.Usage() << "\n";
    return kUnusable;
  }
  const RigFileList rigs(options.rigs, options.result);
  if (!rigs.Problem().empty()) {
    err << rigs.Problem() << "\n";
    return kUnusable;
  }
  // Both files are tried before the first site runs: a fleet's hour is not lost to a typo.
  for (const std::string& path : {options.html, options.result}) {
    // Append mode creates a missing file but leaves an existing one's content alone, so an earlier
    // report survives until the new one is written.
    if (!path.empty() && !std::ofstream(path, std::ios::binary | std::ios::app)) {
      err << path << ": error: cannot write the file\n";
      return kUnusable;
    }
  }

  ProgressLine progress(err, ProgressLine::IsTerminal(err), rigs.Files().size(), "report");
  const std::vector<SiteCheck> sites = CheckAll(rigs.Files(), &progress);
  std::vector<std::string> pictures;
  for (const SiteCheck& site : sites) {
    if (site.skipped) {
      err << site.rig << ": skipped: a result file of touchrig's, no rig\n";
    } else {
      // Skipped sites add no picture, just as Result lists none, so pictures[i] belongs to entry i
      // of "sites".
      pictures.push_back(site.picture);
      if (site.Has(SiteCheck::kUnusable)) {
        // Relies on an unusable site having at least one finding; front() on an empty vector is
        // undefined.
        err << site.rig << ": error: " << site.findings.front() << "\n";
      }
    }
  }
  const Json result = FleetReport::Result(sites);
  const Json& summary = result.at("summary");
  if (!HostFiles::Write(options.html, ReportPage::Html(result, pictures))) {
    err << options.html << ": error: cannot write the file\n";
    return kUnusable;
  }
  if (!options.result.empty() && !HostFiles::Write(options.result, result.dump(2) + "\n")) {
    err << options.result << ": error: cannot write the file\n";
    return kUnusable;
  }

  const size_t checked = summary.at("sites").get<size_t>();
  out << "touchrig report: " << checked << (checked == 1 ? " site" : " sites");
  for (size_t k = 0; k < SiteCheck::kOutcomes; ++k) {
    out << (k == 0 ? ": " : ", ") << summary["outcomes"][SiteCheck::kKeys[k]].get<size_t>() << " "
        << SiteCheck::kWords[k];
  }
  if (const size_t skipped = summary.at("skipped").get<size_t>()) {
    out << ", " << skipped << " result files skipped";
  }
  out << "\n";
  if (checked == 0) err << "touchrig report: no rig among the files given\n";
  const size_t unusable = summary["outcomes"]["unusable"].get<size_t>();
  const bool clean = std::all_of(sites.begin(), sites.end(), [](const SiteCheck& site) {
    // The mask must equal the aligned bit alone: a site that is aligned and has another outcome as
    // well is not clean.
    return site.skipped || site.outcomes == 1u << SiteCheck::kAligned;
  });
  // Unusable outranks findings: with three sites, one aligned, one with findings and one unusable,
  // the status is kUnusable. The test for no checked sites must come before clean, which is true
  // when every site was skipped.
  return unusable || checked == 0 ? kUnusable : clean ? kAllAligned : kFindings;
}

}  // namespace touchrig
