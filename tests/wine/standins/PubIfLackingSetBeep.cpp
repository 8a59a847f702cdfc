// HalvoPubIf.dll as a driver kit whose library lacks one operation, HalvoSetBeep: every other
// screen operation is exported (and fails), for what a capture makes of such a library.

#include <cstdint>

#define STANDIN_OPERATION(name) \
  extern "C" __declspec(dllexport) int32_t __stdcall name(void*, int32_t) { return -1; }

STANDIN_OPERATION(HalvoGetScreenInfo)
STANDIN_OPERATION(HalvoGetTouchBoundary)
STANDIN_OPERATION(HalvoSetTouchBoundary)
STANDIN_OPERATION(HalvoGetBeep)
STANDIN_OPERATION(HalvoGetDragDelay)
STANDIN_OPERATION(HalvoSetDragDelay)
STANDIN_OPERATION(HalvoGetMouseMode)
STANDIN_OPERATION(HalvoSetMouseMode)
STANDIN_OPERATION(HalvoGetRightClickOnHold)
STANDIN_OPERATION(HalvoSetRightClickOnHold)
STANDIN_OPERATION(HalvoGetCalibrationData)
STANDIN_OPERATION(HalvoSetCalibrationData)
