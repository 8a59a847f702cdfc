#include "tools/touchrig/RolloutPreview.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <thread>

#include "loader/touch/ConfigKeys.h"
#include "loader/touch/HardwareType.h"
#include "sim/SimFiles.h"
#include "sim/driver/DriverStateJson.h"
#include "sim/driver/RigError.h"
#include "tools/touchrig/ConfigLint.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace touchrig {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kDefaultConfig[] = "\\HalvoTouchWorks\\TOUCHCFG.TXT";

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The file the site's Pelmar reads: the rig's own TOUCHCFG.TXT where it carries one, else the
// one Pelmar looks for by default. Empty when the rig gives no Program Files folder.
std::string ConfigPathOf(const Rig& rig) {
  for (const auto& [path, content] : rig.computer.files) {
    if (Lower(path).ends_with("\\touchcfg.txt")) return path;
  }
  return rig.computer.program_files ? *rig.computer.program_files + kDefaultConfig : "";
}

void Flatten(const Json& value, const std::string& name, std::map<std::string, Json>& fields) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      Flatten(item, name.empty() ? key : name + "." + key, fields);
    }
  } else {
    fields[name] = value;
  }
}

bool Inside(const Json& boundary, const ui::Rect& rect) {
  const auto at = [&boundary](const char* key) { return boundary.at(key).get<int32_t>(); };
  return at("MinX") >= rect.left && at("MaxX") < rect.right && at("MinY") >= rect.top &&
         at("MaxY") < rect.bottom && at("MinX") <= at("MaxX") && at("MinY") <= at("MaxY");
}

std::vector<std::string> RigFiles(const std::vector<std::string>& given) {
  std::vector<std::string> files;
  for (const std::string& path : given) {
    if (!std::filesystem::is_directory(path)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inFolder;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.path().extension() == ".json") inFolder.push_back(entry.path().string());
    }
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

}  // namespace

RolloutPreview::RolloutPreview(std::string newConfig) : newConfig_(std::move(newConfig)) {
  TemporaryFolder folder;
  sim::SimFiles files(folder.path());
  files.WriteFile("C:\\NEW.TXT", newConfig_);
  const ConfigLint lint(files, "C:\\NEW.TXT");
  for (const auto& [key, setting] : lint.Settings()) newKeys_.insert(key);
}

Json RolloutPreview::LoadedScreens(const Rig& rig) {
  TemporaryFolder disk;
  ProgramRun run(rig, sim::ProgramSetup::Kind::kPelmar, "", disk.path());
  run.Run();
  return sim::DriverStateJson::WriteScreens(run.computer().driver().Screens());
}

RolloutPreview::Site RolloutPreview::PreviewSite(const std::string& rigFile) const {
  Site site{rigFile, {}, {}, {}};
  try {
    const Rig old = RigLoader::FromFile(rigFile);
    const std::string path = ConfigPathOf(old);
    if (path.empty()) {
      site.error = "the rig gives Pelmar no configuration path";
      return site;
    }
    Rig changed = old;
    changed.computer.files[path] = newConfig_;
    const Json before = LoadedScreens(old);
    const Json after = LoadedScreens(changed);
    for (size_t screen = 0; screen < before.size() && screen < after.size(); ++screen) {
      std::map<std::string, Json> was, is;
      Flatten(before[screen], "", was);
      Flatten(after[screen], "", is);
      for (const auto& [field, value] : is) {
        if (was[field] != value) site.changes.push_back(Change{screen, field, was[field], value});
      }
    }
    CheckHarms(changed, after, site);
    const auto own = old.computer.files.find(path);
    if (site.changes.empty() && (own == old.computer.files.end() || own->second != newConfig_)) {
      site.harms.push_back("nothing changes, although the file does");
    }
  } catch (const sim::RigError& error) {
    site.error = (error.path.empty() ? "/" : error.path) + ": " + error.why;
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
      if (value <= 0) site.harms.push_back(name + scale + " becomes " + std::to_string(value));
      if (value > 0 && value < kTinyScale) {
        site.harms.push_back(name + scale + " becomes tiny: " + std::to_string(value));
      }
    }
    const Json& boundary = after[i]["boundary"];
    const auto& displays = rig.computer.displays;
    const std::optional<int> mounted = screens[i].mounted_on;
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
    const uint32_t flags =
        (answer ? loader::HardwareType::SizeFlag((*answer)[0], (*answer)[1]) : 0u) |
        loader::HardwareType::InterfaceFlag(screens[i].diagnostics);
    const std::string prefix = loader::ConfigKeys::CalibrationPrefix(flags);
    if (prefix.empty()) continue;
    std::string missing;
    for (std::string_view field : loader::ConfigKeys::kCalibrationFields) {
      const std::string key = prefix + std::string(field);
      if (!newKeys_.contains(key)) missing += " " + key;
    }
    if (!missing.empty()) site.harms.push_back(name + "the file does not set" + missing);
  }
}

std::vector<RolloutPreview::Site> RolloutPreview::PreviewAll(const std::vector<std::string>& rigs,
                                                             std::ostream* progress) const {
  std::vector<Site> sites(rigs.size());
  std::atomic<size_t> next{0};
  size_t done = 0;
  std::mutex mutex;
  const auto work = [&] {
    for (size_t i = next++; i < rigs.size(); i = next++) {
      sites[i] = PreviewSite(rigs[i]);
      const std::lock_guard lock(mutex);
      ++done;
      if (progress) {
        *progress << "\rpreview: " << done << "/" << rigs.size() << " sites"
                  << (done == rigs.size() ? "\n" : "") << std::flush;
      }
    }
  };
  std::vector<std::thread> pool;
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, rigs.size());
  for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  return sites;
}

int RolloutPreview::Main(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
  std::string configFile, resultFile;
  std::vector<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--config" || args[i] == "--result") && i + 1 < args.size()) {
      (args[i] == "--config" ? configFile : resultFile) = args[i + 1];
      ++i;
    } else {
      given.push_back(args[i]);
    }
  }
  std::ifstream config(configFile, std::ios::binary);
  if (configFile.empty() || given.empty() || !config) {
    err << "touchrig preview: needs --config NEW.TXT and at least one rig or folder of rigs\n";
    return kUnusable;
  }
  const RolloutPreview preview(std::string(std::istreambuf_iterator<char>(config), {}));
  const std::vector<Site> sites = preview.PreviewAll(RigFiles(given), &err);

  int status = kSafe;
  Json result = {{"config", configFile}, {"sites", Json::array()}};
  out << std::left << std::setw(32) << "SITE" << std::setw(8) << "SCREEN" << std::setw(26)
      << "FIELD"
      << "OLD -> NEW\n";
  for (const Site& site : sites) {
    Json entry = {{"rig", site.rig}, {"changes", Json::array()}, {"warnings", site.harms}};
    if (!site.error.empty()) {
      out << site.rig << ": error: " << site.error << "\n";
      entry["error"] = site.error;
      status = kUnusable;
    }
    for (const Change& c : site.changes) {
      out << std::setw(32) << site.rig << std::setw(8) << c.screen << std::setw(26) << c.field
          << c.before.dump() << " -> " << c.after.dump() << "\n";
      entry["changes"].push_back(
          {{"screen", c.screen}, {"field", c.field}, {"old", c.before}, {"new", c.after}});
    }
    for (const std::string& harm : site.harms) out << site.rig << ": warning: " << harm << "\n";
    if (!site.harms.empty() && status == kSafe) status = kHarmful;
    result["sites"].push_back(entry);
  }
  const auto count = [&sites](auto has) { return std::count_if(sites.begin(), sites.end(), has); };
  out << "touchrig preview: " << sites.size() << " sites, "
      << count([](const Site& s) { return !s.changes.empty(); }) << " with changes, "
      << count([](const Site& s) { return !s.harms.empty(); }) << " with warnings\n";
  if (!resultFile.empty()) {
    std::ofstream file(resultFile, std::ios::binary | std::ios::trunc);
    file << result.dump(2) << "\n";
    file.close();
    if (!file) {
      err << "touchrig: cannot write " << resultFile << "\n";
      return kUnusable;
    }
  }
  return status;
}

}  // namespace touchrig
