// HalvoPubIf.dll of the simulated driver kit: the settings operations, written through to the
// state file after every set so that another process sees them at once.

#include "driver/DriverInstance.h"
#include "driver/HalvoApi.h"
#include "driver/StateLocation.h"

namespace {

// Built on the first exported call that reaches it, not when the DLL loads, so the state's
// location is resolved at that moment. Later calls share this one model.
driver::DriverInstance& Driver() {
  // True lets Changed() save; HalvoIntf.dll passes false for its own instance.
  static driver::DriverInstance instance(driver::StateFile(driver::StateLocation::Resolve()), true);
  return instance;
}

// Block is deduced from both the model's member function and the caller's pointer, so a mismatched
// pair does not compile. The null check comes before Driver(), so a null block is refused without
// loading the state.
template <typename Block>
int32_t Get(int32_t (sim::TouchDriverModel::*get)(Block&, int32_t), Block* block, int32_t screen) {
  if (block == nullptr) return sim::TouchDriverModel::kBadArgument;
  return (Driver().model().*get)(*block, screen);
}

// Applies the block to the model in memory first, then has the whole state saved, both before the
// caller gets its status.
template <typename Block>
int32_t Set(int32_t (sim::TouchDriverModel::*set)(const Block&, int32_t), const Block* block,
            int32_t screen) {
  if (block == nullptr) return sim::TouchDriverModel::kBadArgument;
  const int32_t status = (Driver().model().*set)(*block, screen);
  // A refused set saves nothing: with two screens, a set for screen 2 returns a non-zero status
  // and skips Changed().
  if (status == sim::TouchDriverModel::kOk) Driver().Changed();
  return status;
}

}  // namespace

extern "C" {

// Checks its pointer by itself because GetScreenInfo takes no screen index and so does not match
// the signature Get() expects.
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetScreenInfo(void* /*reserved*/, int32_t* count) {
  if (count == nullptr) return sim::TouchDriverModel::kBadArgument;
  return Driver().model().GetScreenInfo(*count);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetTouchBoundary(halvo::Boundary* block, int32_t screen) {
  return Get(&sim::TouchDriverModel::GetTouchBoundary, block, screen);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetTouchBoundary(const halvo::Boundary* block,
                                                         int32_t screen) {
  return Set(&sim::TouchDriverModel::SetTouchBoundary, block, screen);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetBeep(halvo::Beep* block, int32_t screen) {
  return Get(&sim::TouchDriverModel::GetBeep, block, screen);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetBeep(const halvo::Beep* block, int32_t screen) {
  return Set(&sim::TouchDriverModel::SetBeep, block, screen);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetDragDelay(halvo::DragDelay* block, int32_t screen) {
  return Get(&sim::TouchDriverModel::GetDragDelay, block, screen);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetDragDelay(const halvo::DragDelay* block,
                                                     int32_t screen) {
  return Set(&sim::TouchDriverModel::SetDragDelay, block, screen);
}

// Block is uint16_t here, so a bare word takes the same path as the structures.
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetMouseMode(uint16_t* mode, int32_t screen) {
  return Get(&sim::TouchDriverModel::GetMouseMode, mode, screen);
}

// The mode comes by value, so there is no pointer for Set() to check and its model-then-save steps
// are repeated here. All 32 bits reach the model: 0x10000 cut to 16 bits would arrive as 0 instead
// of being refused.
HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetMouseMode(uint32_t mode, int32_t screen) {
  const int32_t status = Driver().model().SetMouseMode(mode, screen);
  if (status == sim::TouchDriverModel::kOk) Driver().Changed();
  return status;
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetRightClickOnHold(halvo::RightClickOnHold* block,
                                                            int32_t screen) {
  return Get(&sim::TouchDriverModel::GetRightClickOnHold, block, screen);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetRightClickOnHold(const halvo::RightClickOnHold* block,
                                                            int32_t screen) {
  return Set(&sim::TouchDriverModel::SetRightClickOnHold, block, screen);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetCalibrationData(halvo::Calibration* block,
                                                           int32_t screen) {
  return Get(&sim::TouchDriverModel::GetCalibrationData, block, screen);
}

HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetCalibrationData(const halvo::Calibration* block,
                                                           int32_t screen) {
  return Set(&sim::TouchDriverModel::SetCalibrationData, block, screen);
}

}  // extern "C"
