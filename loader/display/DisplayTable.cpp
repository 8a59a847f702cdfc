/*
 * Builds the shared display records in two enumeration passes, one that counts the monitors and
 * one that fills a record for each, then works out where each display lies in the desktop. The
 * store's Count stays 0 until the second pass succeeds, and the readers here trust only that many
 * records. The geometry step therefore runs after Count is set. For touch prompts, a record's
 * position and mode size are copied into the table's one dialog, which keeps the touch for a later
 * query.
 */
#include "loader/display/DisplayTable.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "common/Int32Arithmetic.h"

namespace loader {

namespace {

using common::Abs32;
using common::Wrap32;

// The division runs in double and only the result is narrowed to float, so large pixel counts lose
// nothing beforehand.
float Share(int32_t part, int32_t whole) {
  return static_cast<float>(static_cast<double>(part) / whole);
}
// Gives what remains beyond an edge: a right edge at 1920 of 3200 leaves 1 - 0.6 = 0.4.
float ShareLeft(int32_t part, int32_t whole) {
  return static_cast<float>(1.0 - static_cast<double>(part) / whole);
}

// The leading decimal number of `text`, read as the C library's atoi reads it. Out-of-range
// numbers stop at the nearest 32-bit limit.
int32_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  // Only one sign is consumed, so "+-5" stops at the second sign and reads as 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // The limit is one above the largest int32_t, so that -2147483648 survives the negation; the
  // final clamp takes a positive 2147483648 down by one. Capping after each digit also keeps the
  // product within 64 bits however long the number is.
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kLimit);
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The device name cut into pieces at runs of the letters of "DISPLAY", as strtok cuts it; the
// second piece is the display's number ("\\.\DISPLAY2" gives "\\.\" and "2").
std::optional<int32_t> DisplayNumberOf(std::string_view name) {
  constexpr std::string_view kMarker = "DISPLAY";
  if (name.find(kMarker) == std::string_view::npos) return std::nullopt;
  // Any single letter of the marker separates, not just the whole word.
  const auto isSeparator = [&](char c) { return kMarker.find(c) != std::string_view::npos; };
  size_t pos = 0;
  for (int piece = 0;; ++piece) {
    while (pos < name.size() && isSeparator(name[pos])) ++pos;
    // The name ran out before a second piece: a bare "DISPLAY2" has only the piece "2", at index
    // 0, and so gives no number.
    if (pos == name.size()) return std::nullopt;
    size_t end = pos;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    if (piece == 1) return LeadingNumber(name.substr(pos, end - pos));
    pos = end;
  }
}

}  // namespace

DisplayTable::DisplayTable(platform::Platform& platform, DisplayStore& store)
    : monitors_(platform.monitors), store_(store), Prompt(platform.ui) {
  // Every record the last enumeration allocated, also those a failed one left unfilled.
  for (DisplayRecord& record : store_.Records) {
    // Clearing the handle matters because a failed or empty count leaves the old records in the
    // store; the next table built would otherwise delete the same context again.
    if (record.DeviceContext != platform::kNoDeviceContext) {
      monitors_.DeleteContext(record.DeviceContext);
      record.DeviceContext = platform::kNoDeviceContext;
    }
  }
  EnumerateDisplays();
}

void DisplayTable::EnumerateDisplays() {
  int32_t counted = 0;
  // Cleared before the first query, so every early return leaves an empty table even though
  // Records may still hold old entries.
  store_.Count = 0;
  if (!monitors_.Enumerate([&](platform::MonitorHandle) {
        ++counted;
        return true;
      })) {
    return;
  }
  if (counted == 0) return;

  store_.Records.assign(static_cast<size_t>(counted), DisplayRecord{});
  store_.FillCursor = 0;
  if (!monitors_.Enumerate(
          [this](platform::MonitorHandle monitor) { return FillRecord(monitor); })) {
    return;
  }
  // The desktop may change between the passes. Monitors beyond the records counted were passed
  // over; of fewer monitors only the records filled count.
  store_.Count = store_.FillCursor;
  // The geometry needs at least one record, as it takes the first one's rectangle as its starting
  // bounds.
  if (store_.Count == 0) return;
  ComputeDesktopGeometry();
}

bool DisplayTable::FillRecord(platform::MonitorHandle monitor) {
  // Returning true lets the pass go on; false is kept for a failed query, which empties the whole
  // table.
  if (store_.FillCursor >= static_cast<int32_t>(store_.Records.size())) return true;
  DisplayRecord& record = store_.Records[static_cast<size_t>(store_.FillCursor)];
  // The size goes in before the query, as Windows requires of its monitor information structure.
  record.MonitorInfo.InfoSize = platform::MonitorInfo::kExtendedSize;
  if (!monitors_.QueryInfo(monitor, record.MonitorInfo)) return false;
  if (!monitors_.QueryCurrentMode(record.MonitorInfo.DeviceName, record.DisplayMode)) return false;
  if (std::optional<int32_t> number = DisplayNumberOf(record.MonitorInfo.DeviceName)) {
    record.DisplayNumber = *number;
  }
  // The context is created after the queries that can fail, and the cursor moves last, so a record
  // given up halfway owns no context and is not counted.
  record.DeviceContext = monitors_.CreateContext(record.MonitorInfo.DeviceName);
  ++store_.FillCursor;
  return true;
}

void DisplayTable::ComputeDesktopGeometry() {
  const auto records = std::span(store_.Records).first(static_cast<size_t>(store_.Count));
  // Starting from a real rectangle rather than zeros keeps the origin out of these bounds, unlike
  // the extent computed below.
  ui::Rect bounds = records.front().MonitorInfo.MonitorRect;
  for (const DisplayRecord& record : records) {
    const ui::Rect& rect = record.MonitorInfo.MonitorRect;
    bounds.left = std::min(bounds.left, rect.left);
    bounds.top = std::min(bounds.top, rect.top);
    bounds.right = std::max(bounds.right, rect.right);
    bounds.bottom = std::max(bounds.bottom, rect.bottom);
  }
  int32_t width = 0;
  int32_t height = 0;
  DesktopExtent(width, height);
  // The offsets move a desktop that reaches left of or above the origin so that it starts at 0.
  // With displays at -1280..0 and 0..1920, offsetX is 1280 and the width 3200, so the second
  // display's left share is 1280 / 3200 = 0.4.
  const int32_t offsetX = Abs32(bounds.left);
  const int32_t offsetY = Abs32(bounds.top);
  for (DisplayRecord& record : records) {
    record.DesktopWidth = width;
    record.DesktopHeight = height;
    record.DesktopLeft = bounds.left;
    record.DesktopRight = bounds.right;
    record.DesktopTop = bounds.top;
    record.DesktopBottom = bounds.bottom;
    const ui::Rect& rect = record.MonitorInfo.MonitorRect;
    record.LeftEdgeShare = Share(Wrap32(int64_t{rect.left} + offsetX), width);
    record.RightEdgeShare = ShareLeft(Wrap32(int64_t{rect.right} + offsetX), width);
    record.TopEdgeShare = Share(Wrap32(int64_t{rect.top} + offsetY), height);
    record.BottomEdgeShare = ShareLeft(Wrap32(int64_t{rect.bottom} + offsetY), height);
    // Left minus right is negative for an ordinary rectangle, hence the absolute value: 0 - 1920
    // becomes 1920, a share of 0.6 in 3200.
    record.WidthShare = Share(Abs32(Wrap32(int64_t{rect.left} - rect.right)), width);
    record.HeightShare = Share(Abs32(Wrap32(int64_t{rect.top} - rect.bottom)), height);
  }
}

int32_t DisplayTable::PrimaryDisplayIndex() const {
  for (int32_t i = 0; i < store_.Count; ++i) {
    if (Record(i).MonitorInfo.Flags == platform::kPrimaryMonitorFlag) return i;
  }
  return -1;
}

int32_t DisplayTable::DesktopExtent(int32_t& width, int32_t& height) const {
  // The extremes start at the origin, so the desktop always includes it.
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t left = 0;
  int32_t top = 0;
  for (int32_t i = 0; i < store_.Count; ++i) {
    const ui::Rect& rect = Record(i).MonitorInfo.MonitorRect;
    right = std::max(right, rect.right);
    bottom = std::max(bottom, rect.bottom);
    left = std::min(left, rect.left);
    top = std::min(top, rect.top);
  }
  // The distances on both sides of the origin add up: right 1920 and left -1280 give 3200. A lone
  // display from 100 to 900 gives 900, not 800.
  width = Wrap32(int64_t{Abs32(right)} + Abs32(left));
  height = Wrap32(int64_t{Abs32(bottom)} + Abs32(top));
  return store_.Count == 0 ? -1 : 0;
}

intptr_t DisplayTable::PromptOnDisplay(int32_t index) {
  // A refused index runs no prompt, so GetTouchPoint still answers for the one before.
  if (index < 0 || index >= store_.Count) return kNoSuchDisplay;
  const DisplayRecord& record = Record(index);
  // The dialog places itself from these fields while it initialises, so they are set before
  // DoModal.
  Prompt.DisplayLeft = record.MonitorInfo.MonitorRect.left;
  Prompt.DisplayTop = record.MonitorInfo.MonitorRect.top;
  Prompt.DisplayWidth = static_cast<int32_t>(record.DisplayMode.dmPelsWidth);
  Prompt.DisplayHeight = static_cast<int32_t>(record.DisplayMode.dmPelsHeight);
  return Prompt.DoModal();
}

// Without a touch, x and y keep the caller's values.
bool DisplayTable::GetTouchPoint(int32_t& x, int32_t& y) const {
  if (!Prompt.Touched) return false;
  x = Prompt.TouchPoint.x;
  y = Prompt.TouchPoint.y;
  return true;
}

}  // namespace loader
