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

// A display whose current mode is its size; flags 1 marks the primary.
inline sim::DisplaySetup Display(const std::string& device, ui::Rect rect, uint32_t flags = 0) {
  return sim::DisplaySetup{
      device,      rect, std::nullopt, flags, rect.right - rect.left, rect.bottom - rect.top,
      std::nullopt};
}

// What the user does once dialog `templateId` is the active window, `afterMs` later.
inline sim::UserStep OnDialog(int templateId, sim::UserStep::Action action, int64_t afterMs = 500) {
  sim::UserStep step;
  step.on = sim::UserStep::On::kDialog;
  step.template_id = templateId;
  step.after_ms = afterMs;
  step.action = action;
  return step;
}
inline sim::UserStep PressKey(int templateId, sim::UserStep::Key key) {
  sim::UserStep step = OnDialog(templateId, sim::UserStep::Action::kKey);
  step.key = key;
  return step;
}
inline sim::UserStep ClickOn(int templateId, int control) {
  sim::UserStep step = OnDialog(templateId, sim::UserStep::Action::kClick);
  step.control = control;
  return step;
}
inline sim::UserStep SelectIn(int templateId, int control, int32_t index) {
  sim::UserStep step = OnDialog(templateId, sim::UserStep::Action::kSelect);
  step.control = control;
  step.index = index;
  return step;
}
inline sim::UserStep TypeInto(int templateId, int control, std::string text) {
  sim::UserStep step = OnDialog(templateId, sim::UserStep::Action::kType);
  step.control = control;
  step.text = std::move(text);
  return step;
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
