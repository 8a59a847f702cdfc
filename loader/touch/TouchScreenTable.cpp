/*
 * Holds a working copy of each touch screen's settings and moves it between the driver, a
 * configuration file and the system. Construction reads the screen count, then each screen's
 * blocks, and marks in given_ the ones the driver delivered. Loading a file or aligning changes
 * only the records; ApplyScreenSettings and the boundary writers send them out, skipping blocks
 * that are not marked. Identification bands go straight to the driver, so a screen's own boundary
 * can still be written back from its record.
 */
#include "loader/touch/TouchScreenTable.h"

#include <algorithm>
#include <string_view>

#include "loader/touch/ConfigFileReader.h"
#include "loader/touch/ConfigKeys.h"
#include "loader/touch/DisplayAlignment.h"
#include "loader/touch/HardwareQuery.h"
#include "loader/touch/HardwareType.h"

namespace loader {

TouchScreenTable::TouchScreenTable(platform::Platform& platform, DisplayStore& displays)
    : driver_(platform.driver),
      desktop_(platform.desktop),
      files_(platform.files),
      displays_(platform, displays) {
  ReadDriverSettings();
}

void TouchScreenTable::ReadDriverSettings() {
  int32_t count = 0;
  records_.clear();
  screen_count_ = 0;
  // A failed query, or a count no table can hold, leaves the table empty.
  if (driver_.GetScreenInfo(count) != 0 || count <= 0) return;
  // Set before the loop because QueryHardwareFlags checks its index against this count and would
  // answer 0 for every screen.
  screen_count_ = count;
  records_.assign(static_cast<size_t>(count), TouchScreenRecord{});
  for (int32_t j = 0; j < count; ++j) {
    TouchScreenRecord& record = records_[static_cast<size_t>(j)];
    record.HardwareFlags = QueryHardwareFlags(j);
    // The driver returns 0 for success. The get runs while the arguments are evaluated, so the
    // block is already filled when it is marked.
    const auto note = [&record](DriverBlock block, int32_t result) {
      if (result == 0) record.given_.Add(block);
    };
    note(DriverBlock::kBoundary, driver_.GetTouchBoundary(record.Boundary, j));
    // Copied before a file load or an alignment can change Boundary. After a failed get the copy
    // is meaningless, but the missing mark keeps it from being written.
    record.BoundaryAsRead = record.Boundary;
    note(DriverBlock::kBeep, driver_.GetBeep(record.Beep, j));
    note(DriverBlock::kDragDelay, driver_.GetDragDelay(record.DragDelay, j));
    note(DriverBlock::kMouseMode, driver_.GetMouseMode(record.MouseMode, j));
    note(DriverBlock::kRightClickOnHold, driver_.GetRightClickOnHold(record.RightClickOnHold, j));
    note(DriverBlock::kCalibration, driver_.GetCalibrationData(record.Calibration, j));
    // These three are system-wide, so each record starts with the same values, and the screen
    // applied last decides them.
    record.DoubleClickWidth = desktop_.DoubleClickWidth();
    record.DoubleClickHeight = desktop_.DoubleClickHeight();
    record.DoubleClickTime = desktop_.DoubleClickTime();
  }
}

// Returns 0 for an index outside the table, which differs from kSizeNotIdentified (16), the value
// for a size query without an answer.
uint32_t TouchScreenTable::QueryHardwareFlags(int32_t index) {
  if (index < 0 || index >= screen_count_) return 0;
  return HardwareQuery(driver_, desktop_).Run(index).flags;
}

// A refused boundary does not stop the remaining writes; only its result reaches the caller. An
// index outside the table throws from at() before anything is written.
bool TouchScreenTable::ApplyScreenSettings(int32_t index) {
  TouchScreenRecord& record = ScreenRecord(index);
  // Only what the driver gave goes back: a block it did not give would overwrite the screen's
  // settings with zeros, and one lost calibration read would leave the screen unusable.
  const DriverBlockSet& given = record.given_;
  const bool boundaryWritten = WriteBoundary(index);
  if (given.Has(DriverBlock::kBeep)) driver_.SetBeep(record.Beep, index);
  if (given.Has(DriverBlock::kDragDelay)) driver_.SetDragDelay(record.DragDelay, index);
  if (given.Has(DriverBlock::kMouseMode)) driver_.SetMouseMode(record.MouseMode, index);
  if (given.Has(DriverBlock::kRightClickOnHold)) {
    driver_.SetRightClickOnHold(record.RightClickOnHold, index);
  }
  record.Calibration.Active = 1;
  if (given.Has(DriverBlock::kCalibration)) driver_.SetCalibrationData(record.Calibration, index);
  desktop_.SetDoubleClickWidth(record.DoubleClickWidth);
  desktop_.SetDoubleClickHeight(record.DoubleClickHeight);
  desktop_.SetDoubleClickTime(record.DoubleClickTime);
  return boundaryWritten;
}

bool TouchScreenTable::WriteBoundary(int32_t index) {
  return WriteGivenBoundary(index, ScreenRecord(index).Boundary);
}

bool TouchScreenTable::RestoreBoundaryAsRead(int32_t index) {
  return WriteGivenBoundary(index, ScreenRecord(index).BoundaryAsRead);
}

// A boundary the driver never gave counts as success, since there is nothing to write; false means
// only that the driver refused one.
bool TouchScreenTable::WriteGivenBoundary(int32_t index, const halvo::Boundary& boundary) {
  if (!ScreenRecord(index).given_.Has(DriverBlock::kBoundary)) return true;
  return driver_.SetTouchBoundary(boundary, index) == 0;
}

void TouchScreenTable::LoadScreenConfig(const std::string& configPath, int32_t index) {
  using Base = ConfigFileReader::Base;
  TouchScreenRecord& record = ScreenRecord(index);
  // Cleared before the file is opened, so offsets from an earlier load do not count as this
  // file's, even when the open fails.
  record.OffsetsFromFile = {};
  ConfigFileReader file(files_, configPath);
  if (file.Status != ConfigFileReader::kFound) return;
  // Numbers are unsigned 32-bit; a signed field takes them modulo 2^32.
  const auto read = [&file](std::string_view key, Base base, auto store) {
    // A key that cannot be read leaves its field as the driver or system gave it.
    if (file.ReadValue(key, base)) store(file.Value);
  };
  // For example, 0xFFFFFFF6 becomes -10, which is how a file can hold a negative offset.
  const auto signedValue = [](uint32_t value) { return static_cast<int32_t>(value); };

  read(ConfigKeys::kBeeperFunction, Base::kDecimal,
       [&](uint32_t v) { record.Beep.Function = signedValue(v); });
  read(ConfigKeys::kFrequency, Base::kDecimal,
       [&](uint32_t v) { record.Beep.Frequency = signedValue(v); });
  read(ConfigKeys::kDuration, Base::kDecimal,
       [&](uint32_t v) { record.Beep.Duration = signedValue(v); });
  // One number sets both sides, so the double-click area is a square.
  read(ConfigKeys::kDoubleClickArea, Base::kDecimal, [&](uint32_t v) {
    record.DoubleClickHeight = signedValue(v);
    record.DoubleClickWidth = signedValue(v);
  });
  read(ConfigKeys::kDoubleClickSpeed, Base::kDecimal,
       [&](uint32_t v) { record.DoubleClickTime = v; });
  // Only the low 16 bits are kept: 65537 is stored as 1.
  read(ConfigKeys::kTouchMode, Base::kDecimal,
       [&](uint32_t v) { record.MouseMode = static_cast<uint16_t>(v & 0xFFFF); });

  const std::string prefix = ConfigKeys::CalibrationPrefix(record.HardwareFlags);
  // Without a prefix the calibration keys cannot be named; the settings read above stay, and the
  // alignment below is skipped too.
  if (prefix.empty()) return;
  halvo::Calibration& c = record.Calibration;
  read(prefix + std::string(ConfigKeys::kHalvoDx), Base::kHexadecimal,
       [&](uint32_t v) { c.HalvoDx = signedValue(v); });
  read(prefix + std::string(ConfigKeys::kHalvoDy), Base::kHexadecimal,
       [&](uint32_t v) { c.HalvoDy = signedValue(v); });
  read(prefix + std::string(ConfigKeys::kOffsetX), Base::kHexadecimal, [&](uint32_t v) {
    c.OffsetX = signedValue(v);
    record.OffsetsFromFile.X = true;
  });
  read(prefix + std::string(ConfigKeys::kOffsetY), Base::kHexadecimal, [&](uint32_t v) {
    c.OffsetY = signedValue(v);
    record.OffsetsFromFile.Y = true;
  });
  read(prefix + std::string(ConfigKeys::kXySwap), Base::kHexadecimal,
       [&](uint32_t v) { c.XySwap = signedValue(v); });

  // Alignment comes after the reads because it works on the record they fill. With no primary
  // display, the file's values stay unaligned.
  const int32_t primary = displays_.PrimaryDisplayIndex();
  if (primary == -1) return;
  DisplayAlignment::AlignToPrimary(record, displays_.Record(primary));
}

void TouchScreenTable::AlignScreenToDisplay(int32_t index, DisplayRecord display) {
  DisplayAlignment::AlignToDisplay(ScreenRecord(index), display);
}

// Also true for an empty table.
bool TouchScreenTable::EveryBoundaryRead() const {
  return std::all_of(records_.begin(), records_.end(), [](const TouchScreenRecord& record) {
    return record.given_.Has(DriverBlock::kBoundary);
  });
}

bool TouchScreenTable::SetIdentificationBoundaries() {
  bool everyBand = true;
  for (int32_t i = 0; i < screen_count_; ++i) {
    const TouchScreenRecord& record = ScreenRecord(i);
    // A screen whose boundary was not read gets no band: nothing could give its own boundary
    // back after the association, and it would keep a band a few pixels wide.
    if (!record.given_.Has(DriverBlock::kBoundary)) {
      everyBand = false;
      continue;
    }
    const halvo::Boundary band = DisplayAlignment::IdentificationBand(i, record.Boundary);
    // The driver call stands first so that && cannot skip it: if screen 0 refuses its band, screen
    // 1 is still sent one, and the result stays false.
    everyBand = driver_.SetTouchBoundary(band, i) == 0 && everyBand;
  }
  return everyBand;
}

// The count passed on includes screens that were given no band.
int32_t TouchScreenTable::ScreenFromTouchPoint(int32_t x, DisplayRecord display) const {
  return DisplayAlignment::ScreenFromTouchX(x, display, screen_count_);
}

}  // namespace loader
