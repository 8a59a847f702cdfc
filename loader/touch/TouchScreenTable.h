#pragma once

#include <cstdint>
#include <vector>

#include "loader/touch/TouchScreenRecord.h"
#include "platform/Platform.h"

namespace loader {

// Every touch screen the driver reports, read when the table is built.
class TouchScreenTable {
 public:
  explicit TouchScreenTable(platform::Platform& platform);

  int32_t ScreenCount() const { return screen_count_; }
  // Callers keep the index below ScreenCount().
  TouchScreenRecord& ScreenRecord(int32_t index) { return records_.at(index); }
  const TouchScreenRecord& ScreenRecord(int32_t index) const { return records_.at(index); }

  // Replaces every record with the driver's and the system's current settings.
  void ReadDriverSettings();
  // The screen's size and interface, asked of the screen itself.
  uint32_t QueryHardwareFlags(int32_t index);
  // Writes the record to the driver and its double-click settings to the system.
  void ApplyScreenSettings(int32_t index);

 private:
  platform::TouchDriver& driver_;
  platform::Desktop& desktop_;
  std::vector<TouchScreenRecord> records_;
  int32_t screen_count_ = 0;
};

}  // namespace loader
