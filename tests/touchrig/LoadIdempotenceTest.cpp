#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "sim/ProgramSetup.h"
#include "sim/driver/DriverStateJson.h"
#include "tests/touchrig/SiteGenerator.h"
#include "tools/touchrig/LogonSeries.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/ResultJson.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace {

using Json = nlohmann::ordered_json;
using testing_support::SiteGenerator;
using touchrig::LogonSeries;
using touchrig::ProgramRun;
using touchrig::RigLoader;
using touchrig::TemporaryFolder;

constexpr auto kPelmar = sim::ProgramSetup::Kind::kPelmar;

// A thousand natively, in a few seconds; the sanitized build and the 32-bit one under an emulator
// run some ten times slower and try a hundred. SUITE_SITES asks for more.
#if SUITE_EMULATED || defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kSites = 100;
#else
constexpr uint64_t kSites = 1000;
#endif

uint64_t FromEnvironment(const char* name, uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

// The site as the second logon finds it: the driver's screens and the double-click settings as
// the first logon left them.
Json SecondLogon(const SiteGenerator::Site& site) {
  TemporaryFolder disk;
  const touchrig::Rig rig = RigLoader::FromJson(site.rig);
  ProgramRun run(rig, kPelmar, site.args, disk.path());
  run.Run();
  sim::DriverSetup driver = rig.computer.driver;
  driver.screens = run.computer().driver().Screens();
  Json second = site.rig;
  second["driver"] = sim::DriverStateJson::Write(driver);
  second["double_click"] = touchrig::ResultJson::DoubleClick(run.computer());
  return second;
}

// Pelmar at two logons in a row, the second on the driver and Windows settings the first left,
// the user doing the same at each: the second changes nothing. SUITE_SITE_SEED and SUITE_SITES
// choose other sites.
TEST(LoadIdempotence, ASecondLogonChangesNoSettingAtAnySite) {
  const uint64_t seed = FromEnvironment("SUITE_SITE_SEED", 24);
  const uint64_t sites = FromEnvironment("SUITE_SITES", kSites);
  const SiteGenerator generator(seed);
  int failures = 0;
  for (uint64_t index = 0; index < sites && failures < 3; ++index) {
    const SiteGenerator::Site site = generator.Make(index);
    TemporaryFolder disk;
    ProgramRun run(RigLoader::FromJson(site.rig), kPelmar, site.args, disk.path());
    LogonSeries series(run, 2, LogonSeries::User::kAgain);
    const touchrig::RunOutcome outcome = series.Run();
    ASSERT_FALSE(outcome.stalled) << *outcome.stalled;
    if (series.Report().last_logon_changes.empty()) continue;
    ++failures;
    std::string changes;
    for (const touchrig::SettingChange& c : series.Report().last_logon_changes) {
      changes += "  " + (c.screen ? "screen " + std::to_string(*c.screen) + " " : "") + c.field +
                 " " + c.before.dump() + " -> " + c.after.dump() + "\n";
    }
    ADD_FAILURE() << "the second logon changed settings at site " << index << " of seed " << seed
                  << ":\n"
                  << changes << "touchrig pelmar SECOND.json --logons 1"
                  << (site.args.empty() ? "" : " --args \"" + site.args + "\"")
                  << " runs the second logon and says what it changed, SECOND.json being:\n"
                  << SecondLogon(site).dump(1);
  }
}

// The sites are what a property needs to be worth anything: every shape of desktop, screen and
// file the generator promises turns up among the first thousand.
TEST(SiteGenerator, DrawsEveryKindOfSite) {
  const SiteGenerator generator(24);
  std::set<std::string> seen;
  for (uint64_t index = 0; index < 1000; ++index) {
    const SiteGenerator::Site site = generator.Make(index);
    const Json& rig = site.rig;
    seen.insert("displays " + std::to_string(rig["displays"].size()));
    seen.insert("screens " + std::to_string(rig["driver"]["screens"].size()));
    for (const Json& display : rig["displays"]) {
      if (display["rect"][0] < 0) seen.insert("left of the origin");
      if (display["rect"][1] < 0) seen.insert("above the origin");
      if (display["rect"][1] > 0) seen.insert("stacked below");
    }
    for (const Json& screen : rig["driver"]["screens"]) {
      seen.insert(screen["size_answer"].is_null() ? "silent screen"
                                                  : "answer " + screen["size_answer"].dump());
    }
    if (rig["driver"].contains("faults")) seen.insert("faults");
    seen.insert(site.args.empty() ? "default file" : site.args);
    if (!rig.contains("files")) seen.insert("no file");
    const Json files = rig.value("files", Json::object());
    for (const auto& [path, text] : files.items()) {
      const std::string content = text.get<std::string>();
      const size_t lines = static_cast<size_t>(std::count(content.begin(), content.end(), '\n'));
      seen.insert(lines == 1 ? "no keys" : lines == 47 ? "all keys" : "some keys");
    }
    for (const Json& step : rig["user"]) {
      seen.insert(step.contains("wait")       ? "no touch"
                  : step.contains("click_at") ? "press"
                  : step["touch"].is_string() ? "right touch"
                                              : "any screen's touch");
    }
  }
  for (const char* kind : {"displays 1",
                           "displays 4",
                           "screens 1",
                           "screens 8",
                           "left of the origin",
                           "above the origin",
                           "stacked below",
                           "silent screen",
                           "answer [39,30]",
                           "answer [58,47]",
                           "faults",
                           "default file",
                           "no file",
                           "CONFIG=C:\\Nowhere\\none.txt",
                           "CONFIG=C:\\Site",
                           "no keys",
                           "all keys",
                           "some keys",
                           "no touch",
                           "press",
                           "right touch",
                           "any screen's touch"}) {
    EXPECT_TRUE(seen.contains(kind)) << kind;
  }
}

}  // namespace
