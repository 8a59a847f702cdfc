// How fast the load reads its configuration: 32 screens, each looking its eleven keys up in a
// 1 MB file whose settings sit at its end, every lookup reading the file from its start.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "loader/touch/TouchScreenTable.h"
#include "sim/Computer.h"

namespace {

constexpr int32_t kScreens = 32;
constexpr size_t kFileSize = 1024 * 1024;
constexpr int kLookupsPerScreen = 11;  // six common keys and five calibration keys
const std::string kPath = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";

// Comment lines of ordinary length, then every key a 15-inch USB screen reads.
std::string LargeConfigFile() {
  std::string content;
  content.reserve(kFileSize + 512);
  const std::string filler = "; calibration notes for the installed base, kept for reference\r\n";
  while (content.size() + filler.size() < kFileSize - 400) content += filler;
  content +=
      "Beeper Function=1\r\nFrequency=1000\r\nDuration=50\r\nDouble Click Area=4\r\n"
      "Double Click Speed=500\r\nTouch Mode=0\r\n15USB_HALVODX=FA0\r\n15USB_HALVODY=BB8\r\n"
      "15USB_OFFSETX=64\r\n15USB_OFFSETY=C8\r\n15USB_XYSWAP=0\r\n";
  return content;
}

class Fixture {
 public:
  Fixture() {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() / ("pelmar-bench-" + std::to_string(random()));
    std::filesystem::create_directories(root_);
    sim::ComputerSetup setup;
    setup.disk_root = root_;
    sim::ScreenSetup screen;
    screen.diagnostics = 1;
    screen.size_answer = std::array<uint8_t, 2>{48, 36};
    setup.driver.screens.assign(kScreens, screen);
    setup.files[kPath] = LargeConfigFile();
    computer_ = std::make_unique<sim::Computer>(setup);
    table_ = std::make_unique<loader::TouchScreenTable>(computer_->platform(), displays_);
  }
  ~Fixture() {
    table_.reset();
    computer_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  loader::TouchScreenTable& table() { return *table_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<sim::Computer> computer_;
  loader::DisplayStore displays_;
  std::unique_ptr<loader::TouchScreenTable> table_;
};

void LoadScreenConfigFor32Screens(benchmark::State& state) {
  Fixture fixture;
  loader::TouchScreenTable& table = fixture.table();
  for (auto _ : state) {
    for (int32_t screen = 0; screen < kScreens; ++screen) table.LoadScreenConfig(kPath, screen);
    benchmark::DoNotOptimize(table.ScreenRecord(kScreens - 1).Calibration.HalvoDx);
  }
  if (table.ScreenRecord(0).Calibration.HalvoDx != 0xFA0) state.SkipWithError("keys not found");
  // Every lookup scans the whole file up to the keys at its end.
  state.SetBytesProcessed(state.iterations() * kScreens * kLookupsPerScreen *
                          static_cast<int64_t>(kFileSize));
}
BENCHMARK(LoadScreenConfigFor32Screens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
