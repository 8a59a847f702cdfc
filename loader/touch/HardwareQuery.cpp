#include "loader/touch/HardwareQuery.h"

#include "loader/touch/TouchScreenRecord.h"

namespace loader {
namespace {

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

HardwareQuery::Result HardwareQuery::Run(int32_t screen) {
  Result result;
  halvo::DiagnosticsBuffer diagnostics{};
  driver_.GetDiagnosticsData(diagnostics, screen);
  result.diagnostics = diagnostics.Interface;
  if (diagnostics.Interface == halvo::kDiagnosticsUsb) {
    result.flags = kUsb;
  } else if (diagnostics.Interface == halvo::kDiagnosticsSerial) {
    result.flags = kSerial;
  }

  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    // The 'uS' exchange readies the screen; its responses carry nothing we use.
    halvo::TouchSetPacket packet = Command(screen, 'u', 'S');
    driver_.SendTouchsetCommand(packet);
    desktop_.Sleep(kExchangePauseMs);
    driver_.GetTouchsetResponse(packet);
    desktop_.Sleep(kExchangePauseMs);
    driver_.GetTouchsetResponse(packet);
    desktop_.Sleep(kExchangePauseMs);

    packet = Command(screen, 'u', 'C');
    driver_.SendTouchsetCommand(packet);
    desktop_.Sleep(kExchangePauseMs);
    driver_.GetTouchsetResponse(packet);
    const uint8_t width = packet.Bytes[3];
    const uint8_t height = packet.Bytes[4];
    driver_.GetTouchsetResponse(packet);

    for (const SizeAnswer& answer : kSizeAnswers) {
      if (width == answer.width && height == answer.height) {
        result.size_answer = std::array<uint8_t, 2>{width, height};
        result.answer_on_attempt = attempt;
        result.flags |= answer.flag;
        return result;
      }
    }
    if (attempt == kAttempts) result.flags = kSizeNotIdentified;
    desktop_.Sleep(kRetryPauseMs);
  }
  return result;
}

}  // namespace loader
