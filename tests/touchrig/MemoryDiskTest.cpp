// The simulated disk held in memory changes nothing a run shows: on generated sites, a run whose
// disk is also put on a host folder and one whose disk is in memory alone print the same
// transcript and write the same result file, and the host folder holds what the disk lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/touchrig/SiteGenerator.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/ResultJson.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"
#include "tools/touchrig/Transcript.h"

// Named apart: the test sources of a target share a unit.
namespace memory_disk {

namespace fs = std::filesystem;
using testing_support::SiteGenerator;

#if SUITE_EMULATED || defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kSites = 30;
#else
constexpr uint64_t kSites = 300;
#endif

struct Shown {
  std::string transcript;
  std::string result;
  size_t filesOnHost = 0;
};

// Pelmar's run at the site, its disk in memory, and on `host` too when one is given.
Shown RunAt(const SiteGenerator::Site& site, const fs::path& host) {
  touchrig::ProgramRun run(touchrig::RigLoader::FromJson(site.rig),
                           sim::ProgramSetup::Kind::kPelmar, site.args, host);
  std::ostringstream transcriptText;
  touchrig::Transcript transcript(transcriptText, run.computer().touchDriver());
  run.computer().events().SetListener(
      [&transcript](const sim::Event& event) { transcript.OnEvent(event); });
  const touchrig::RunOutcome outcome = run.Run();
  transcript.End(outcome);
  std::ostringstream result;
  touchrig::ResultJson::Write(result, run.computer(), outcome, run.Report());
  Shown shown{transcriptText.str(), result.str()};
  if (host.empty()) return shown;
  for (const std::string& file : run.computer().files().ListFiles()) {
    std::ifstream copy(*run.computer().files().HostPath(file), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}),
              run.computer().files().ReadFile(file))
        << file;
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(host)) {
    shown.filesOnHost += entry.is_regular_file() ? 1 : 0;
  }
  return shown;
}

TEST(MemoryDisk, ARunShowsWhatItShowedWithItsDiskOnAHostFolder) {
  const SiteGenerator generator(7);
  for (uint64_t index = 0; index < kSites; ++index) {
    const SiteGenerator::Site site = generator.Make(index);
    touchrig::TemporaryFolder folder;
    const Shown hosted = RunAt(site, folder.path());
    const Shown held = RunAt(site, {});
    ASSERT_EQ(held.transcript, hosted.transcript) << "site " << index;
    ASSERT_EQ(held.result, hosted.result) << "site " << index;
    const size_t listed = nlohmann::json::parse(held.result)["files"].size();
    EXPECT_GT(listed, 0u) << "Pelmar leaves its marker at least";
    EXPECT_EQ(hosted.filesOnHost, listed) << "site " << index;
  }
}

}  // namespace memory_disk
