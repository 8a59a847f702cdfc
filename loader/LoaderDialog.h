#pragma once

#include <cstdint>
#include <string>

#include "common/SystemFolders.h"
#include "loader/LoadObserver.h"
#include "loader/display/DisplayStore.h"
#include "loader/display/DisplayTable.h"
#include "loader/touch/TouchScreenTable.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"

namespace loader {

// Starts the automatic load once the main dialog has been up this long.
struct LoadDelayTimer {
  static constexpr int kId = 0;
  static constexpr uint32_t kMilliseconds = 2000;
};

// The system menu command that opens the about box.
inline constexpr uint32_t kAboutCommand = 16;

// Pelmar's main window: shows the load's progress and, in debug mode, the service buttons.
class LoaderDialog : public ui::Dialog {
 public:
  // Discovers the attached touch screens and the displays; `displays` is the run's store.
  LoaderDialog(platform::Platform& platform, DisplayStore& displays);

  // Start-up options, set before the dialog runs.
  void SetConfigPath(std::string path) { ConfigPath = std::move(path); }
  void SetDebugMode(bool on) { DebugMode = on; }
  void SetLoadObserver(LoadObserver* observer) { observer_ = observer; }

 protected:
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnButton(int control) override;
  bool OnSystemCommand(uint32_t command) override;

 private:
  void BindControls();
  void DeleteMarkerFile();
  void CreateMarkerFile();
  // Loads, aligns and writes every screen's configuration, then leaves the marker file.
  void LoadOptimizedConfiguration();
  void AddAboutToSystemMenu();

  platform::Platform& platform_;
  DisplayStore& displays_;  // the run's display records, for the service dialogs' tables
  std::string ConfigPath;
  common::SystemFolders Folders;
  TouchScreenTable Screens;
  DisplayTable Displays;  // built after Screens, so it enumerates the displays last
  ui::ProgressBar LoadProgress;
  ui::Button LoadButton;
  ui::Button EnvironmentButton;
  ui::Button SettingsButton;
  ui::Button AlignmentButton;
  bool DebugMode = false;
  LoadObserver* observer_ = nullptr;
};

}  // namespace loader
