#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "loader/LoadObserver.h"
#include "loader/display/DisplayTable.h"
#include "loader/touch/TouchScreenTable.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

namespace loader {

// One run of the load: every screen's configuration from the file, aligned to the display it is
// mounted on and written to the driver. With several displays the user is asked to touch each
// display's screen, so that the touched point tells which screen sits where.
class ConfigurationLoad {
 public:
  // The association keeps its findings for this many screens and displays.
  static constexpr int32_t kAssociationLimit = 32;
  static constexpr char kMultipleDisplaysCaption[] = "Configuring multiple display monitors...";
  // A refused boundary write is tried this often in all: the bands, the aligned boundary, and
  // after that as often the boundary read at start-up.
  static constexpr int32_t kBoundaryAttempts = 3;
  static constexpr char kBoundaryLostCaption[] = "Touch Boundary Not Restored";

  ConfigurationLoad(ui::Ui& ui, ui::WindowHandle mainDialog, TouchScreenTable& screens,
                    DisplayTable& displays, const ui::ProgressBar& progress,
                    const std::string& configPath, LoadObserver* observer = nullptr);

  void Run();

 private:
  void LoadOnOneDisplay();
  void AssociateScreensWithDisplays();
  // One touch prompt on display p; true when it found the touched screen.
  bool TryDisplay(int32_t p);
  // Moves the main dialog, by its client size, to the middle of display q.
  void CentreMainDialogOn(int32_t q);
  void ConfigureScreen(int32_t screen, int32_t display);
  // Takes a band back that the final write left in the driver, or notes the screen as lost.
  void ReplaceBand(int32_t screen);
  void ReportLostBoundaries();

  ui::Ui& ui_;
  ui::WindowHandle mainDialog_;
  TouchScreenTable& Screens;
  DisplayTable& Displays;
  const ui::ProgressBar& LoadProgress;
  const std::string& ConfigPath;
  LoadObserver* observer_;
  // Indexed by screen: the display found for it, or -1.
  std::array<int32_t, kAssociationLimit> AssignedDisplay;
  // Indexed by display: a screen has been found on it.
  std::array<bool, kAssociationLimit> DisplayTaken;
  // Bands have been written during this run, so every final boundary write must hold.
  bool BandsGiven = false;
  // Screens that may still hold a band: every write of a boundary was refused.
  std::vector<int32_t> LostBoundaries;
};

}  // namespace loader
