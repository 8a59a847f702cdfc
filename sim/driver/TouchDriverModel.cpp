/*
 * Answers driver calls from an in-memory setup. A call that names a screen goes through Reach,
 * which either hands back that screen's settings or gives the status to fail with, and the method
 * then copies a block in or out. TouchSet traffic is queued per screen: a send appends one or two
 * responses, and a later get takes the oldest. Injected failures depend on how many matching calls
 * came before, so adding or dropping a call can change the result of a later one.
 */
#include "sim/driver/TouchDriverModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/DriverOperation.h"

namespace sim {

namespace {

// Bytes 3 and 4 of a response that names no screen size.
constexpr uint8_t kNoSize = 0;

// Response(kCommandSize, kAck) gives 'u', 'C', 0x06 and five zeros; a size answer then overwrites
// indexes 3 and 4.
TouchDriverModel::Packet Response(uint8_t command, uint8_t status) {
  return {TouchDriverModel::kCommandPrefix, command, status, kNoSize, kNoSize, 0, 0, 0};
}

}  // namespace

// state_ is declared first and so initialised first, which lets the other two vectors take their
// lengths from it. They stay index for index with the screens and the faults.
TouchDriverModel::TouchDriverModel(DriverSetup setup)
    : state_(std::move(setup)),
      responders_(state_.screens.size()),
      fault_calls_(state_.faults.size(), 0) {}

ScreenSetup* TouchDriverModel::Find(int32_t screen) {
  if (screen < 0 || static_cast<size_t>(screen) >= state_.screens.size()) return nullptr;
  return &state_.screens[static_cast<size_t>(screen)];
}

// The cast is sound because the other overload changes nothing, and the return type makes the
// result const again.
const ScreenSetup* TouchDriverModel::Find(int32_t screen) const {
  return const_cast<TouchDriverModel*>(this)->Find(screen);
}

std::optional<int32_t> TouchDriverModel::Injected(const char* operation, int32_t screen) {
  std::optional<int32_t> status;
  for (size_t i = 0; i < state_.faults.size(); ++i) {
    const DriverFault& fault = state_.faults[i];
    // A fault without a screen applies to whichever screen is called. A call that does not match
    // leaves the fault's count alone.
    if (fault.call != operation || (fault.screen && *fault.screen != screen)) continue;
    const int64_t call = ++fault_calls_[i];
    // With from 3 and times 2, calls 3 and 4 fail (differences 0 and 1) and call 5 passes. Without
    // times, every call from the third on fails.
    const bool failing = call >= fault.from && (!fault.times || call - fault.from < *fault.times);
    // The loop goes on after a hit, because later faults must still count this call.
    if (failing && !status) status = fault.status;
  }
  return status;
}

// The order matters: calls to a driver that is not installed are not counted against the faults,
// and an injected status wins over kNoSuchScreen. On a null result the caller returns status as it
// stands.
ScreenSetup* TouchDriverModel::Reach(const char* operation, int32_t screen, int32_t& status) {
  if (!state_.installed) {
    status = kNotLoaded;
    return nullptr;
  }
  if (const std::optional<int32_t> injected = Injected(operation, screen)) {
    status = *injected;
    return nullptr;
  }
  ScreenSetup* s = Find(screen);
  status = s == nullptr ? kNoSuchScreen : kOk;
  return s;
}

int32_t TouchDriverModel::GetScreenInfo(int32_t& count) {
  // Without its libraries there is no driver to ask: the query fails as the loading adapter's.
  if (!state_.installed) return kNotLoaded;
  // The query names no screen, so it passes -1, which a fault set for screen 0 or above does not
  // match.
  if (const std::optional<int32_t> injected =
          Injected(platform::driver_operation::kGetScreenInfo, -1)) {
    return *injected;
  }
  if (state_.screen_info_result == kOk) count = static_cast<int32_t>(state_.screens.size());
  return state_.screen_info_result;
}

// Read copies the whole block through the member pointer, and leaves the caller's block as it was
// when Reach gives no screen.
int32_t TouchDriverModel::GetTouchBoundary(halvo::Boundary& block, int32_t screen) {
  return Read(platform::driver_operation::kGetTouchBoundary, &ScreenSetup::boundary, block, screen);
}

int32_t TouchDriverModel::SetTouchBoundary(const halvo::Boundary& block, int32_t screen) {
  int32_t status = kOk;
  ScreenSetup* s = Reach(platform::driver_operation::kSetTouchBoundary, screen, status);
  if (s == nullptr) return status;
  // The driver's own words are never taken from a caller.
  halvo::Boundary next = block;
  std::copy(std::begin(s->boundary.DriverWords), std::end(s->boundary.DriverWords),
            std::begin(next.DriverWords));
  s->boundary = next;
  return kOk;
}

int32_t TouchDriverModel::GetBeep(halvo::Beep& block, int32_t screen) {
  return Read(platform::driver_operation::kGetBeep, &ScreenSetup::beep, block, screen);
}

// Write replaces the whole stored block without merging or checking values, so a caller changing
// one value must first get the rest.
int32_t TouchDriverModel::SetBeep(const halvo::Beep& block, int32_t screen) {
  return Write(platform::driver_operation::kSetBeep, &ScreenSetup::beep, block, screen);
}

int32_t TouchDriverModel::GetDragDelay(halvo::DragDelay& block, int32_t screen) {
  return Read(platform::driver_operation::kGetDragDelay, &ScreenSetup::drag_delay, block, screen);
}

int32_t TouchDriverModel::SetDragDelay(const halvo::DragDelay& block, int32_t screen) {
  return Write(platform::driver_operation::kSetDragDelay, &ScreenSetup::drag_delay, block, screen);
}

int32_t TouchDriverModel::GetMouseMode(uint16_t& mode, int32_t screen) {
  return Read(platform::driver_operation::kGetMouseMode, &ScreenSetup::mouse_mode, mode, screen);
}

// The screen is checked before the value: 0x10000 on an unknown screen gives kNoSuchScreen, on a
// known one kBadArgument. 0xFFFF is the largest mode stored.
int32_t TouchDriverModel::SetMouseMode(uint32_t mode, int32_t screen) {
  int32_t status = kOk;
  ScreenSetup* s = Reach(platform::driver_operation::kSetMouseMode, screen, status);
  if (s == nullptr) return status;
  // The mode is a 16-bit word widened for the call; a wider value is not a mode.
  if (mode > std::numeric_limits<uint16_t>::max()) return kBadArgument;
  s->mouse_mode = static_cast<uint16_t>(mode);
  return kOk;
}

int32_t TouchDriverModel::GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) {
  return Read(platform::driver_operation::kGetRightClickOnHold, &ScreenSetup::right_click_on_hold,
              block, screen);
}

int32_t TouchDriverModel::SetRightClickOnHold(const halvo::RightClickOnHold& block,
                                              int32_t screen) {
  return Write(platform::driver_operation::kSetRightClickOnHold, &ScreenSetup::right_click_on_hold,
               block, screen);
}

int32_t TouchDriverModel::GetCalibrationData(halvo::Calibration& block, int32_t screen) {
  return Read(platform::driver_operation::kGetCalibrationData, &ScreenSetup::calibration, block,
              screen);
}

int32_t TouchDriverModel::SetCalibrationData(const halvo::Calibration& block, int32_t screen) {
  int32_t status = kOk;
  ScreenSetup* s = Reach(platform::driver_operation::kSetCalibrationData, screen, status);
  if (s == nullptr) return status;
  halvo::Calibration next = block;
  // As for the boundary, the stored DriverWords go over the caller's in the copy before it is
  // stored.
  std::copy(std::begin(s->calibration.DriverWords), std::end(s->calibration.DriverWords),
            std::begin(next.DriverWords));
  s->calibration = next;
  return kOk;
}

int32_t TouchDriverModel::GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) {
  int32_t status = kOk;
  const ScreenSetup* s = Reach(platform::driver_operation::kGetDiagnosticsData, screen, status);
  if (s == nullptr) return status;
  // Clearing first keeps the caller's old contents out of the fields other than Interface.
  buffer = halvo::DiagnosticsBuffer{};
  buffer.Interface = s->diagnostics;
  return kOk;
}

int32_t TouchDriverModel::SendTouchsetCommand(halvo::TouchSetPacket& packet) {
  int32_t status = kOk;
  ScreenSetup* s = Reach(platform::driver_operation::kSendTouchsetCommand, packet.Screen, status);
  if (s == nullptr) return status;
  // Reach has already proved the index in range, and there is one responder per screen.
  Responder& responder = responders_[static_cast<size_t>(packet.Screen)];
  const uint8_t prefix = packet.Bytes[0];
  const uint8_t command = packet.Bytes[1];
  // A refusal is still a successful send: the kNak shows up only in the queued response.
  if (prefix != kCommandPrefix) {
    responder.pending.push_back(Response(command, kNak));
    return kOk;
  }
  if (command == kCommandSize) {
    ++responder.size_queries;
    Packet answer = Response(command, kNak);
    // With answer_on_attempt 3, the first two size queries get kNak and later ones the size. The
    // count is never reset. Without a size_answer every query gets kNak.
    if (s->size_answer && responder.size_queries >= s->answer_on_attempt) {
      answer = Response(command, kAck);
      answer[3] = (*s->size_answer)[0];
      answer[4] = (*s->size_answer)[1];
    }
    responder.pending.push_back(answer);
    // A size query queues a second packet, kAck even after a kNak, so a caller must read twice or
    // the next command's reader finds the leftover.
    responder.pending.push_back(Response(command, kAck));
  } else if (command == kCommandStatus) {
    responder.pending.push_back(Response(command, kAck));
    responder.pending.push_back(Response(command, kAck));
  } else {
    responder.pending.push_back(Response(command, kAck));
  }
  return kOk;
}

int32_t TouchDriverModel::GetTouchsetResponse(halvo::TouchSetPacket& packet) {
  int32_t status = kOk;
  // A get that fails here takes nothing off the queue, so the response waits for the next get.
  if (Reach(platform::driver_operation::kGetTouchsetResponse, packet.Screen, status) == nullptr) {
    return status;
  }
  std::deque<Packet>& pending = responders_[static_cast<size_t>(packet.Screen)].pending;
  // An empty queue gives eight zero bytes with kOk; the status does not tell that nothing was
  // waiting.
  Packet next{};
  if (!pending.empty()) {
    next = pending.front();
    pending.pop_front();
  }
  std::copy(next.begin(), next.end(), std::begin(packet.Bytes));
  return kOk;
}

std::optional<TouchDriverModel::Point> TouchDriverModel::TouchAt(int32_t screen, double u,
                                                                 double v) const {
  const ScreenSetup* s = Find(screen);
  if (s == nullptr) return std::nullopt;
  const halvo::Boundary& b = s->boundary;
  // The cast makes the subtraction run in double, so a wide boundary cannot overflow. A mirrored
  // one works too: MinX 1023, MaxX 0 and u 0.25 give 767.25, returned as 767.
  const double x = b.MinX + u * (static_cast<double>(b.MaxX) - b.MinX);
  const double y = b.MinY + v * (static_cast<double>(b.MaxY) - b.MinY);
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  // Converting a double outside the int32_t range is undefined, so such points give nothing. u and
  // v themselves are not limited to [0,1].
  if (!std::isfinite(x) || !std::isfinite(y) || x < kLow || x > kHigh || y < kLow || y > kHigh) {
    return std::nullopt;
  }
  return Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

}  // namespace sim
