#include "loader/ConfigurationLoad.h"

#include <algorithm>
#include <cstdlib>

#include "common/Int32Arithmetic.h"
#include "loader/display/MonitorId.h"

namespace loader {

ConfigurationLoad::ConfigurationLoad(ui::Ui& ui, ui::WindowHandle mainDialog,
                                     TouchScreenTable& screens, DisplayTable& displays,
                                     const ui::ProgressBar& progress, const std::string& configPath,
                                     LoadObserver* observer)
    : ui_(ui),
      mainDialog_(mainDialog),
      Screens(screens),
      Displays(displays),
      LoadProgress(progress),
      ConfigPath(configPath),
      observer_(observer) {
  AssignedDisplay.fill(-1);
  DisplayTaken.fill(false);
}

void ConfigurationLoad::Run() {
  if (Displays.DisplayCount() == 1) {
    LoadOnOneDisplay();
  } else if (Displays.DisplayCount() > 1) {
    AssociateScreensWithDisplays();
  }
  ReportLostBoundaries();
}

void ConfigurationLoad::LoadOnOneDisplay() {
  for (int32_t i = 0; i < Screens.ScreenCount(); ++i) {
    ConfigureScreen(i, 0);
    LoadProgress.StepIt();
  }
}

void ConfigurationLoad::ConfigureScreen(int32_t screen, int32_t display) {
  Screens.LoadScreenConfig(ConfigPath, screen);
  Screens.AlignScreenToDisplay(screen, Displays.Record(display));
  const TouchScreenRecord::FileOffsets given = Screens.ScreenRecord(screen).OffsetsFromFile;
  if (observer_ && (!given.X || !given.Y)) observer_->OnOffsetsKept(screen, !given.X, !given.Y);
  if (!Screens.ApplyScreenSettings(screen) && BandsGiven) ReplaceBand(screen);
}

void ConfigurationLoad::ReplaceBand(int32_t screen) {
  // The first attempt was the final write itself.
  for (int32_t attempt = 1; attempt < kBoundaryAttempts; ++attempt) {
    if (Screens.WriteBoundary(screen)) return;
  }
  // The boundary the screen had before the load at least makes its whole panel answer again.
  for (int32_t attempt = 0; attempt < kBoundaryAttempts; ++attempt) {
    if (Screens.RestoreBoundaryAsRead(screen)) return;
  }
  LostBoundaries.push_back(screen);
}

// The technician learns of a screen left with a band the way Pelmar reports its other failure:
// an error box over the main dialog, in the automatic load as in debug mode. The marker is still
// left, as after every load.
void ConfigurationLoad::ReportLostBoundaries() {
  if (LostBoundaries.empty()) return;
  std::string screens;
  for (int32_t screen : LostBoundaries) {
    screens += (screens.empty() ? "" : ", ") + std::to_string(screen + 1);
  }
  const std::string which =
      (LostBoundaries.size() > 1 ? "touch screens " : "touch screen ") + screens;
  const std::string text = "The touch driver did not accept the final touch boundary of " + which +
                           ", so touches on it may not reach the right place. Please run the "
                           "configuration loader again.";
  ui_.ShowMessageBox(mainDialog_, text, kBoundaryLostCaption,
                     {ui::MessageBoxIcon::kError, /*topmost=*/true});
}

// Screens and displays beyond kAssociationLimit take no part in the association: such a screen
// gets no turn of prompting (its progress step still counts), such a display is never prompted,
// and a touch decoded to such a screen finds nothing. Those screens go to the primary display.
void ConfigurationLoad::AssociateScreensWithDisplays() {
  AssignedDisplay.fill(-1);
  DisplayTaken.fill(false);
  ui_.SetWindowText(mainDialog_, kMultipleDisplaysCaption);

  // A screen whose boundary could not be read has no band, and where its touches land is not
  // known: any touch could be its own and would be decoded as another screen's band. So no
  // screen is prompted for then, and all of them go to the primary display, as unidentified
  // screens do; asking for touches that could never be trusted would only cost the user time.
  const bool touchesDecodable = Screens.EveryBoundaryRead();
  const int32_t promptable = std::min(Displays.DisplayCount(), kAssociationLimit);
  for (int32_t i = 0; i < Screens.ScreenCount(); ++i) {
    const bool hasTurn = touchesDecodable && i < kAssociationLimit &&
                         Screens.ScreenRecord(i).HardwareFlags != kSizeNotIdentified;
    if (hasTurn) {
      bool found = false;
      for (int32_t p = 0; !found && p < promptable; ++p) {
        if (!DisplayTaken[static_cast<size_t>(p)]) found = TryDisplay(p);
      }
      for (int32_t p = 0; !found && p < promptable; ++p) {
        if (DisplayTaken[static_cast<size_t>(p)]) found = TryDisplay(p);
      }
    }
    LoadProgress.StepIt();
  }

  for (int32_t i = 0; i < Screens.ScreenCount(); ++i) {
    int32_t chosen = i < kAssociationLimit ? AssignedDisplay[static_cast<size_t>(i)] : -1;
    if (chosen == -1) chosen = Displays.PrimaryDisplayIndex();
    // With no display flagged primary an unassigned screen goes to the first display, as every
    // screen does on a single display.
    if (chosen == -1) chosen = 0;
    ConfigureScreen(i, chosen);
  }
}

bool ConfigurationLoad::TryDisplay(int32_t p) {
  BandsGiven = true;
  bool banded = false;
  for (int32_t attempt = 0; !banded && attempt < kBoundaryAttempts; ++attempt) {
    banded = Screens.SetIdentificationBoundaries();
  }
  // A screen whose band the driver refused answers on its own boundary, where a touch would be
  // taken for another screen's: no prompt then.
  if (!banded) return false;
  CentreMainDialogOn(std::abs(p - 1));
  if (Displays.PromptOnDisplay(p) != MonitorId::kPressed) return false;
  int32_t x = 0;
  int32_t y = 0;
  Displays.GetTouchPoint(x, y);
  const int32_t k = Screens.ScreenFromTouchPoint(x, Displays.Record(p));
  if (k < 0 || k >= kAssociationLimit) return false;
  DisplayTaken[static_cast<size_t>(p)] = true;
  AssignedDisplay[static_cast<size_t>(k)] = p;
  return true;
}

void ConfigurationLoad::CentreMainDialogOn(int32_t q) {
  const DisplayRecord& display = Displays.Record(q);
  const ui::Rect client = ui_.ClientRect(mainDialog_);
  const ui::Rect& rect = display.MonitorInfo.MonitorRect;
  // 32-bit arithmetic, each halving truncated; the client size leaves the frame out.
  const int32_t x =
      common::Wrap32(int64_t{rect.left} +
                     static_cast<int32_t>(display.DisplayMode.dmPelsWidth / 2) - client.right / 2);
  const int32_t y = common::Wrap32(int64_t{rect.top} +
                                   static_cast<int32_t>(display.DisplayMode.dmPelsHeight / 2) -
                                   client.bottom / 2);
  ui_.MoveToTop(mainDialog_, ui::Point{x, y});
}

}  // namespace loader
