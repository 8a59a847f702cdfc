#pragma once

#include <cstdint>

#include "loader/display/DisplayRecord.h"
#include "loader/display/DisplayStore.h"
#include "loader/display/MonitorId.h"
#include "platform/Platform.h"

namespace loader {

// The display monitors of the desktop as it was when the table was built, and the touch prompt
// that asks for a touch on one of them.
class DisplayTable {
 public:
  // Result of PromptOnDisplay for an index outside the table.
  static constexpr intptr_t kNoSuchDisplay = -3;

  // Releases the device contexts of the shared records and enumerates the displays again.
  DisplayTable(platform::Platform& platform, DisplayStore& store);

  // Rebuilds the shared records from the platform's monitors; empty when any query fails.
  void EnumerateDisplays();

  int32_t DisplayCount() const { return store_.Count; }
  // Callers keep the index below DisplayCount().
  const DisplayRecord& Record(int32_t index) const { return store_.Records.at(index); }
  // The first display flagged primary; -1 when none is.
  int32_t PrimaryDisplayIndex() const;
  // The desktop spanned by every display and the origin. -1, and 0 by 0, for an empty table.
  int32_t DesktopExtent(int32_t& width, int32_t& height) const;

  // Covers the display with the touch prompt until a press, Escape, Enter or ten seconds.
  // Returns 0 (a press), -1 (time-out), -2 (Escape), 1 (Enter) or kNoSuchDisplay.
  intptr_t PromptOnDisplay(int32_t index);
  // The client point of the press that ended the last prompt; false when none did.
  bool GetTouchPoint(int32_t& x, int32_t& y) const;

 private:
  bool FillRecord(platform::MonitorHandle monitor);
  void ComputeDesktopGeometry();

  platform::Monitors& monitors_;
  DisplayStore& store_;
  MonitorId Prompt;
};

}  // namespace loader
