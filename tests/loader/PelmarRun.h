#pragma once

// A simulated computer for Pelmar's tests: a disk in a fresh host folder, screens to taste, and
// Pelmar run on it to its end.

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "loader/LoaderApp.h"
#include "loader/display/DisplayStore.h"
#include "sim/Computer.h"

namespace testing_support {

// A 15-inch USB screen that answers the size query at once.
inline sim::ScreenSetup UsbScreen15() {
  sim::ScreenSetup screen;
  screen.diagnostics = 1;
  screen.size_answer = std::array<uint8_t, 2>{48, 36};
  return screen;
}

class PelmarRun {
 public:
  PelmarRun() {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("pelmar-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
    setup.disk_root = root_;
  }
  ~PelmarRun() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  PelmarRun(const PelmarRun&) = delete;
  PelmarRun& operator=(const PelmarRun&) = delete;

  // Builds the computer from `setup`; call before Run() to probe it.
  sim::Computer& Computer() {
    if (!computer_) computer_ = std::make_unique<sim::Computer>(setup);
    return *computer_;
  }

  int Run() { return loader::LoaderApp(Computer().platform()).Run(); }

  sim::ComputerSetup setup;
  loader::DisplayStore displays;  // for tables a test builds itself

 private:
  std::filesystem::path root_;
  std::unique_ptr<sim::Computer> computer_;
};

}  // namespace testing_support
