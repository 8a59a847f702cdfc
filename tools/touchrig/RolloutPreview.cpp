/*
 * Previews what a new configuration file would do at a list of captured sites. Main checks the
 * command line, the new file, the rig list and the result file, then hands the rigs to PreviewAll,
 * which gives each one to PreviewSite. That method builds two simulated computers from one rig,
 * loads the site's own file on the first and the new file on the second, and compares the settings
 * left behind. CheckHarms then picks out dangerous changes, so it needs Site::changes filled
 * beforehand.
 */
#include "tools/touchrig/RolloutPreview.h"

#include <algorithm>
#include <fstream>
#include <iomanip>

#include "loader/StartupOptions.h"
#include "loader/touch/ConfigKeys.h"
#include "loader/touch/HardwareType.h"
#include "sim/SimFiles.h"
#include "sim/driver/RigError.h"
#include "tools/touchrig/ConfigLint.h"
#include "tools/touchrig/HostConfigFile.h"
#include "tools/touchrig/LogonSeries.h"
#include "tools/touchrig/PreviewOptions.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/ProgressLine.h"
#include "tools/touchrig/RigFileList.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/SitePool.h"
#include "tools/touchrig/SiteSettings.h"

namespace touchrig {
namespace {

using Json = nlohmann::ordered_json;
using Kind = sim::ProgramSetup::Kind;

// A boundary's Max edges are inclusive while a rect's right and bottom are not, hence the < there:
// on a display from 0 to 1920, MaxX 1919 is inside and 1920 is not. A boundary whose minimum
// passes its maximum is not inside either, even if all four edges lie on the display.
bool Inside(const Json& boundary, const ui::Rect& rect) {
  const auto at = [&boundary](const char* key) { return boundary.at(key).get<int32_t>(); };
  return at("MinX") >= rect.left && at("MaxX") < rect.right && at("MinY") >= rect.top &&
         at("MaxY") < rect.bottom && at("MinX") <= at("MaxX") && at("MinY") <= at("MaxY");
}

}  // namespace

RolloutPreview::RolloutPreview(std::string newConfig, int32_t logons)
    : newConfig_(std::move(newConfig)), logons_(logons) {
  // ConfigLint reads from a simulated disk, so the text is put on a throwaway one. The keys alone
  // are kept, for CheckHarms; the values' effects come out of the runs.
  sim::SimFiles files;
  files.WriteFile("C:\\NEW.TXT", newConfig_);
  const ConfigLint lint(files, "C:\\NEW.TXT");
  for (const auto& [key, setting] : lint.Settings()) newKeys_.insert(key);
}

// Pelmar runs without arguments at a site (Kestrum and video start it so), so the file it reads
// is the one its own start-up names on that computer; the new file goes exactly there.
RolloutPreview::Site RolloutPreview::PreviewSite(const std::string& rigFile) const {
  Site site{rigFile, {}, false, {}, {}};
  try {
    const Rig rig = RigLoader::FromFile(rigFile);
    ProgramRun oldRun(rig, Kind::kPelmar, "");
    const std::string path = loader::ReadStartupOptions(oldRun.computer().shell()).ConfigPath;
    if (path.empty()) {
      site.harms.push_back(
          "Pelmar reads no configuration file here: the rig gives it no usable Program Files "
          "folder, so the new file is never read");
      return site;
    }
    // Read before oldRun.Run(), so that this is the file as captured, whatever the load itself may
    // write. It is an empty optional when there is no file to read, and that differs from any text
    // in the comparison below.
    const std::optional<std::string> own = oldRun.computer().files().ReadFile(path);
    ProgramRun newRun(rig, Kind::kPelmar, "");
    if (!newRun.computer().files().WriteFile(path, newConfig_)) {
      site.harms.push_back("Pelmar reads its configuration from " + path +
                           ", where no file can be put, so the new file is never read");
      return site;
    }
    oldRun.Run();
    const Json before = SiteSettings::Of(oldRun.computer());
    // The same user at every logon: the rig's list is written for one load.
    LogonSeries series(newRun, logons_, LogonSeries::User::kAgain);
    series.Run();
    // The file's own changes are the first load's; what a later load still changes is drift.
    site.changes = SiteSettings::Changes(before, series.AfterFirst());
    CheckHarms(rig, series.AfterFirst().at("screens"), site);
    if (logons_ > 1) {
      for (const SettingChange& c : series.Report().last_logon_changes) {
        site.harms.push_back((c.screen ? "screen " + std::to_string(*c.screen) + ": " : "") +
                             c.StillChangesAt(logons_));
      }
    }
    // Rolling out the very file a site already has rightly changes nothing, so the texts must
    // differ for a warning. They are compared byte for byte, so a difference in spacing alone
    // counts.
    if (site.changes.empty() && own != newConfig_) {
      site.harms.push_back("nothing changes, although the file does");
    }
  } catch (const sim::RigError& error) {
    // Asked only after a RigError, so a file that previews without one is not skipped. The error's
    // path is empty for the whole document, which is shown as "/".
    if (RigFileList::IsResultFile(rigFile)) {
      site.skipped = true;
    } else {
      site.error = (error.path.empty() ? "/" : error.path) + ": " + error.why;
    }
  } catch (const std::exception& error) {
    site.error = error.what();
  }
  return site;
}

// A scale or boundary is only blamed on the new file where the new file changed it: what was
// already wrong at a site is the site's, not the rollout's.
void RolloutPreview::CheckHarms(const Rig& rig, const Json& after, Site& site) const {
  const auto changed = [&site](size_t screen, const std::string& field) {
    return std::any_of(site.changes.begin(), site.changes.end(),
                       [&](const Change& c) { return c.screen == screen && c.field == field; });
  };
  const auto& screens = rig.computer.driver.screens;
  for (size_t i = 0; i < screens.size() && i < after.size(); ++i) {
    const std::string name = "screen " + std::to_string(i) + ": ";
    for (const char* scale : {"HalvoDx", "HalvoDy"}) {
      const int32_t value = after[i]["calibration"][scale].get<int32_t>();
      if (!changed(i, std::string("calibration.") + scale)) continue;
      // With kTinyScale at 0x100, or 256: 0 and -5 are reported as they are, 255 as tiny, while
      // 256 and above pass.
      if (value <= 0) site.harms.push_back(name + scale + " becomes " + std::to_string(value));
      if (value > 0 && value < kTinyScale) {
        site.harms.push_back(name + scale + " becomes tiny: " + std::to_string(value));
      }
    }
    const Json& boundary = after[i]["boundary"];
    const auto& displays = rig.computer.displays;
    const std::optional<int> mounted = screens[i].mounted_on;
    // A screen with a valid mounted_on must lie within that display. Without one, or with an index
    // beyond the list, lying within some display is enough, as nothing tells which one is meant.
    const bool inside =
        mounted && *mounted >= 0 && static_cast<size_t>(*mounted) < displays.size()
            ? Inside(boundary, displays[static_cast<size_t>(*mounted)].rect)
            : std::any_of(displays.begin(), displays.end(),
                          [&](const sim::DisplaySetup& d) { return Inside(boundary, d.rect); });
    if (!inside && (changed(i, "boundary.MinX") || changed(i, "boundary.MaxX") ||
                    changed(i, "boundary.MinY") || changed(i, "boundary.MaxY"))) {
      site.harms.push_back(name + "boundary outside its display");
    }
    const auto& answer = screens[i].size_answer;
    // The flags pick the calibration keys for this hardware, from the rig's record of the screen
    // and not from the runs. A screen without a size answer adds no size flag, and an empty prefix
    // leaves no keys to ask for.
    const uint32_t flags =
        (answer ? loader::HardwareType::SizeFlag((*answer)[0], (*answer)[1]) : 0u) |
        loader::HardwareType::InterfaceFlag(screens[i].diagnostics);
    const std::string prefix = loader::ConfigKeys::CalibrationPrefix(flags);
    if (prefix.empty()) continue;
    std::string missing;
    for (std::string_view field : loader::ConfigKeys::kCalibrationFields) {
      const std::string key = prefix + std::string(field);
      // Each missing key brings its own leading space, so an empty string means that none is
      // missing. This is checked whether or not a setting changed.
      if (!newKeys_.contains(key)) missing += " " + key;
    }
    if (!missing.empty()) site.harms.push_back(name + "the file does not set" + missing);
  }
}

// PreviewSite is const and makes its own runs, so parallel calls share only this object's members,
// which nothing alters after construction.
std::vector<RolloutPreview::Site> RolloutPreview::PreviewAll(const std::vector<std::string>& rigs,
                                                             ProgressLine* progress) const {
  return SitePool::Run<Site>(rigs, progress,
                             [this](const std::string& rig) { return PreviewSite(rig); });
}

int RolloutPreview::Main(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
  // Everything that can be known before a site runs is checked first, each fault one line.
  PreviewOptions options;
  if (const std::string problem = options.Parse(args); !problem.empty()) {
    err << "touchrig preview: " << problem << "\n" << options.Usage() << "\n";
    return kUnusable;
  }
  const HostConfigFile config(options.config);
  const std::string notText = HostConfigFile::NotText(config.Content());
  if (!config.Problem().empty() || !notText.empty()) {
    err << options.config << ": error: " << (config.Problem() + notText) << "\n";
    return kUnusable;
  }
  const RigFileList rigs(options.rigs, options.result);
  if (!rigs.Problem().empty()) {
    err << rigs.Problem() << "\n";
    return kUnusable;
  }
  // Opened before the sites run, so that an unwritable path is found at once and not after the
  // whole preview. Opening empties an existing file, so the earlier checks must have passed by
  // then.
  std::ofstream resultFile;
  if (!options.result.empty()) {
    resultFile.open(options.result, std::ios::binary | std::ios::trunc);
    if (!resultFile) {
      err << options.result << ": error: cannot write the result file\n";
      return kUnusable;
    }
  }

  const RolloutPreview preview(config.Content(), options.logons);
  ProgressLine progress(err, ProgressLine::IsTerminal(err), rigs.Files().size(), "preview");
  const std::vector<Site> sites = preview.PreviewAll(rigs.Files(), &progress);

  Json result = {{"config", options.config}, {"sites", Json::array()}};
  out << std::left << std::setw(32) << "SITE" << std::setw(8) << "SCREEN" << std::setw(26)
      << "FIELD"
      << "OLD -> NEW\n";
  size_t skipped = 0, unusable = 0, changed = 0, warned = 0;
  for (const Site& site : sites) {
    if (site.skipped) {
      err << site.rig << ": skipped: a result file of touchrig's, no rig\n";
      ++skipped;
      continue;
    }
    // A site that failed keeps its entry, with the error beside whatever was found before the
    // failure, while a skipped one has none.
    Json entry = {{"rig", site.rig}, {"changes", Json::array()}, {"warnings", site.harms}};
    if (!site.error.empty()) {
      err << site.rig << ": error: " << site.error << "\n";
      entry["error"] = site.error;
      ++unusable;
    }
    for (const Change& c : site.changes) {
      out << std::setw(32) << site.rig << std::setw(8)
          << (c.screen ? std::to_string(*c.screen) : "Windows") << std::setw(26) << c.field
          << c.before.dump() << " -> " << c.after.dump() << "\n";
      entry["changes"].push_back({{"screen", c.screen ? Json(*c.screen) : Json()},
                                  {"field", c.field},
                                  {"old", c.before},
                                  {"new", c.after}});
    }
    for (const std::string& harm : site.harms) out << site.rig << ": warning: " << harm << "\n";
    changed += site.changes.empty() ? 0 : 1;
    warned += site.harms.empty() ? 0 : 1;
    result["sites"].push_back(entry);
  }
  const size_t previewed = sites.size() - skipped;
  out << "touchrig preview: " << previewed << (previewed == 1 ? " site, " : " sites, ") << changed
      << " with changes, " << warned << " with warnings, " << unusable << " unusable";
  if (skipped) out << ", " << skipped << " result files skipped";
  out << "\n";
  if (previewed == 0) err << "touchrig preview: no rig among the files given\n";
  if (resultFile.is_open()) {
    resultFile << result.dump(2) << "\n";
    // Closing flushes what is still buffered, so a full disk may show only now; the stream has to
    // be tested after it.
    resultFile.close();
    if (!resultFile) {
      err << options.result << ": error: cannot write the result file\n";
      return kUnusable;
    }
  }
  // An unusable site outweighs any warning: of three sites, one unusable and two with warnings
  // give kUnusable. kSafe needs at least one previewed site, none unusable and none with a
  // warning.
  return unusable || previewed == 0 ? kUnusable : warned ? kHarmful : kSafe;
}

}  // namespace touchrig
