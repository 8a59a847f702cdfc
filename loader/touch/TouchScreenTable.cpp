#include "loader/touch/TouchScreenTable.h"

#include <array>

namespace loader {
namespace {

constexpr int kSizeQueryAttempts = 3;
constexpr uint32_t kExchangePauseMs = 10;
constexpr uint32_t kRetryPauseMs = 100;

// The screen's answer to the size query (response bytes 3 and 4) for each size it reports.
struct SizeAnswer {
  uint8_t width;
  uint8_t height;
  uint32_t flag;
};
constexpr std::array<SizeAnswer, 3> kSizeAnswers = {{
    {0x27, 0x1E, kSize12},
    {0x30, 0x24, kSize15},
    {0x35, 0x2A, kSize17},
}};

halvo::TouchSetPacket Command(int32_t screen, uint8_t first, uint8_t second) {
  return halvo::TouchSetPacket{screen, {first, second, 0, 0, 0, 0, 0, 0}};
}

}  // namespace

TouchScreenTable::TouchScreenTable(platform::Platform& platform)
    : driver_(platform.driver), desktop_(platform.desktop) {
  ReadDriverSettings();
}

void TouchScreenTable::ReadDriverSettings() {
  int32_t count = 0;
  records_.clear();
  screen_count_ = 0;
  // A failed query, or a count no table can hold, leaves the table empty.
  if (driver_.GetScreenInfo(count) != 0 || count <= 0) return;
  screen_count_ = count;
  records_.assign(static_cast<size_t>(count), TouchScreenRecord{});
  for (int32_t j = 0; j < count; ++j) {
    TouchScreenRecord& record = records_[static_cast<size_t>(j)];
    record.HardwareFlags = QueryHardwareFlags(j);
    driver_.GetTouchBoundary(record.Boundary, j);
    driver_.GetBeep(record.Beep, j);
    driver_.GetDragDelay(record.DragDelay, j);
    driver_.GetMouseMode(record.MouseMode, j);
    driver_.GetRightClickOnHold(record.RightClickOnHold, j);
    driver_.GetCalibrationData(record.Calibration, j);
    record.DoubleClickWidth = desktop_.DoubleClickWidth();
    record.DoubleClickHeight = desktop_.DoubleClickHeight();
    record.DoubleClickTime = desktop_.DoubleClickTime();
  }
}

uint32_t TouchScreenTable::QueryHardwareFlags(int32_t index) {
  if (index < 0 || index >= screen_count_) return 0;

  uint32_t flags = 0;
  halvo::DiagnosticsBuffer diagnostics{};
  driver_.GetDiagnosticsData(diagnostics, index);
  if (diagnostics.Interface == halvo::kDiagnosticsUsb) {
    flags = kUsb;
  } else if (diagnostics.Interface == halvo::kDiagnosticsSerial) {
    flags = kSerial;
  }

  for (int attempt = 1; attempt <= kSizeQueryAttempts; ++attempt) {
    // The 'uS' exchange readies the screen; its responses carry nothing we use.
    halvo::TouchSetPacket packet = Command(index, 'u', 'S');
    driver_.SendTouchsetCommand(packet);
    desktop_.Sleep(kExchangePauseMs);
    driver_.GetTouchsetResponse(packet);
    desktop_.Sleep(kExchangePauseMs);
    driver_.GetTouchsetResponse(packet);
    desktop_.Sleep(kExchangePauseMs);

    packet = Command(index, 'u', 'C');
    driver_.SendTouchsetCommand(packet);
    desktop_.Sleep(kExchangePauseMs);
    driver_.GetTouchsetResponse(packet);
    const uint8_t width = packet.Bytes[3];
    const uint8_t height = packet.Bytes[4];
    driver_.GetTouchsetResponse(packet);

    for (const SizeAnswer& answer : kSizeAnswers) {
      if (width == answer.width && height == answer.height) return flags | answer.flag;
    }
    if (attempt == kSizeQueryAttempts) flags = kSizeNotIdentified;
    desktop_.Sleep(kRetryPauseMs);
  }
  return flags;
}

void TouchScreenTable::ApplyScreenSettings(int32_t index) {
  TouchScreenRecord& record = ScreenRecord(index);
  driver_.SetTouchBoundary(record.Boundary, index);
  driver_.SetBeep(record.Beep, index);
  driver_.SetDragDelay(record.DragDelay, index);
  driver_.SetMouseMode(record.MouseMode, index);
  driver_.SetRightClickOnHold(record.RightClickOnHold, index);
  record.Calibration.Active = 1;
  driver_.SetCalibrationData(record.Calibration, index);
  desktop_.SetDoubleClickWidth(record.DoubleClickWidth);
  desktop_.SetDoubleClickHeight(record.DoubleClickHeight);
  desktop_.SetDoubleClickTime(record.DoubleClickTime);
}

}  // namespace loader
