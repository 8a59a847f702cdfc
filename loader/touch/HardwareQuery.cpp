/*
 * Combines two sources into one flags word: the driver's diagnostics give the interface bit, and
 * the screen's own answer to a size command gives the size bit. The first recognised answer ends
 * the attempts.
 */
#include "loader/touch/HardwareQuery.h"

#include "loader/touch/HardwareType.h"
#include "loader/touch/TouchScreenRecord.h"

namespace loader {
namespace {

constexpr uint32_t kExchangePauseMs = 10;
constexpr uint32_t kRetryPauseMs = 100;

halvo::TouchSetPacket Command(int32_t screen, uint8_t first, uint8_t second) {
  return halvo::TouchSetPacket{screen, {first, second, 0, 0, 0, 0, 0, 0}};
}

}  // namespace

HardwareQuery::Result HardwareQuery::Run(int32_t screen) {
  Result result;
  halvo::DiagnosticsBuffer diagnostics{};
  driver_.GetDiagnosticsData(diagnostics, screen);
  result.diagnostics = diagnostics.Interface;
  result.flags = HardwareType::InterfaceFlag(diagnostics.Interface);

  // A screen that never gives a known size costs 3 * (4 * 10 + 100) = 420 ms in pauses.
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
    // Width and height are copied out before this second read, which reuses the packet.
    driver_.GetTouchsetResponse(packet);

    if (const uint32_t size = HardwareType::SizeFlag(width, height); size != 0) {
      result.size_answer = std::array<uint8_t, 2>{width, height};
      result.answer_on_attempt = attempt;
      result.flags |= size;
      return result;
    }
    // Assigned, not or-ed: without a size the interface bit is dropped too, though the diagnostics
    // word stays in the result.
    if (attempt == kAttempts) result.flags = kSizeNotIdentified;
    desktop_.Sleep(kRetryPauseMs);
  }
  return result;
}

}  // namespace loader
