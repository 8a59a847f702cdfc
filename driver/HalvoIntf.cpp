// HalvoIntf.dll of the simulated driver kit: diagnostics and the screens' TouchSet protocol.
// It changes no settings, so it never writes the state file.

#include "driver/DriverInstance.h"
#include "driver/HalvoApi.h"
#include "driver/StateLocation.h"

namespace {

driver::DriverInstance& Driver() {
  static driver::DriverInstance instance(driver::StateFile(driver::StateLocation::Resolve()),
                                         false);
  return instance;
}

}  // namespace

extern "C" {

HALVO_INTF_API int32_t HALVO_CALL HalvoIF_GetDiagnosticsData(halvo::DiagnosticsBuffer* buffer,
                                                             int32_t screen) {
  if (buffer == nullptr) return sim::TouchDriverModel::kBadArgument;
  return Driver().model().GetDiagnosticsData(*buffer, screen);
}

HALVO_INTF_API int32_t HALVO_CALL HalvoIF_SendTouchsetCommand(halvo::TouchSetPacket* packet) {
  if (packet == nullptr) return sim::TouchDriverModel::kBadArgument;
  return Driver().model().SendTouchsetCommand(*packet);
}

HALVO_INTF_API int32_t HALVO_CALL HalvoIF_GetTouchsetResponse(halvo::TouchSetPacket* packet) {
  if (packet == nullptr) return sim::TouchDriverModel::kBadArgument;
  return Driver().model().GetTouchsetResponse(*packet);
}

}  // extern "C"
