#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loader/display/DisplayRecord.h"
#include "loader/display/DisplayStore.h"
#include "loader/display/DisplayTable.h"
#include "loader/touch/TouchScreenRecord.h"
#include "platform/Platform.h"

namespace loader {

// Every touch screen the driver reports, read when the table is built.
class TouchScreenTable {
 public:
  // Enumerates the displays into the run's store, then reads the driver.
  TouchScreenTable(platform::Platform& platform, DisplayStore& displays);

  int32_t ScreenCount() const { return screen_count_; }
  // Callers keep the index below ScreenCount().
  TouchScreenRecord& ScreenRecord(int32_t index) { return records_.at(index); }
  const TouchScreenRecord& ScreenRecord(int32_t index) const { return records_.at(index); }

  // Replaces every record with the driver's and the system's current settings.
  void ReadDriverSettings();
  // The screen's size and interface, asked of the screen itself.
  uint32_t QueryHardwareFlags(int32_t index);
  // Writes the record's blocks that the driver gave back to it, and its double-click settings
  // to the system. False when the driver refused the boundary.
  bool ApplyScreenSettings(int32_t index);
  // The record's boundary alone, when the driver gave one; false when the driver refused it.
  bool WriteBoundary(int32_t index);
  // The boundary the driver gave when the table was read, written back; false when refused.
  bool RestoreBoundaryAsRead(int32_t index);

  // Fills the record from the configuration file and places it on the primary display. A file
  // that cannot be opened changes nothing.
  void LoadScreenConfig(const std::string& configPath, int32_t index);
  // The record's boundary and calibration for the display it is mounted on; the offsets the file
  // gave shift in place, the others stay. Nothing reaches the driver.
  void AlignScreenToDisplay(int32_t index, DisplayRecord display);
  // Every screen's boundary was read, so every screen can be given a band.
  bool EveryBoundaryRead() const;
  // Gives every screen whose boundary was read its identification band in the driver; the
  // records stay as they are. True when every screen now holds its band.
  bool SetIdentificationBoundaries();
  // The screen whose band holds a touch at x of the prompt covering `display`; -1 for none.
  int32_t ScreenFromTouchPoint(int32_t x, DisplayRecord display) const;

 private:
  // Nothing is written for a screen whose boundary the driver did not give.
  bool WriteGivenBoundary(int32_t index, const halvo::Boundary& boundary);

  platform::TouchDriver& driver_;
  platform::Desktop& desktop_;
  platform::Files& files_;
  std::vector<TouchScreenRecord> records_;
  int32_t screen_count_ = 0;
  DisplayTable displays_;  // for the primary display; built before the driver is read
};

}  // namespace loader
