// How many Pelmar runs a processor-second gives over typical sites (1 to 3 displays, 1 to 4
// screens): each run lays the site's computer out from its rig and runs Pelmar's load to its
// end, as touchrig's commands do. Process time, the kernel's included, so that work the
// simulated disk leaves to the host counts. Usage: pelmar_run_benchmark [SITES]

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tests/touchrig/SiteGenerator.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/RigLoader.h"

namespace {

constexpr double kFloor = 1000;  // runs per processor-second an optimised build must reach
constexpr uint64_t kSeed = 24;

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
  if (count == 0) {
    std::cerr << "Usage: pelmar_run_benchmark [SITES]\n";
    return 2;
  }
  const testing_support::SiteGenerator generator(kSeed, {.displays = 3, .screens = 4});
  std::vector<testing_support::SiteGenerator::Site> sites;
  for (uint64_t i = 0; i < count; ++i) sites.push_back(generator.Make(i));

  uint64_t stalled = 0;
  const double start = ProcessSeconds();
  for (const testing_support::SiteGenerator::Site& site : sites) {
    touchrig::ProgramRun run(touchrig::RigLoader::FromJson(site.rig),
                             sim::ProgramSetup::Kind::kPelmar, site.args);
    stalled += run.Run().stalled ? 1 : 0;
  }
  const double seconds = ProcessSeconds() - start;
  const double rate = static_cast<double>(count) / seconds;
  std::cout << count << " Pelmar runs in " << seconds << " s of processor time: " << rate
            << " runs per processor-second\n";
  if (stalled != 0) {
    std::cerr << stalled << " runs stalled: a typical site runs to its end\n";
    return 1;
  }
#if SUITE_BENCH_FLOOR
  if (rate < kFloor) {
    std::cerr << "below the floor of " << kFloor << " runs per processor-second\n";
    return 1;
  }
#endif
  return 0;
}
