#pragma once

// The touch driver's exported functions as Pelmar imports them from HalvoPubIf.dll and
// HalvoIntf.dll. The simulated driver kit exports the same names, so Pelmar.exe links against
// either by import. Every function returns the driver's status; 0 is success.

#include <cstdint>

#include "platform/DriverBlocks.h"

#if defined(HALVO_PUBIF_BUILD)
#define HALVO_PUBIF_API __declspec(dllexport)
#else
#define HALVO_PUBIF_API __declspec(dllimport)
#endif

#if defined(HALVO_INTF_BUILD)
#define HALVO_INTF_API __declspec(dllexport)
#else
#define HALVO_INTF_API __declspec(dllimport)
#endif

// A vendor's DLL exports stdcall functions under undecorated names. The convention matters on
// 32-bit Windows only; 64-bit Windows has one.
#define HALVO_CALL __stdcall

extern "C" {

// HalvoPubIf.dll
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetScreenInfo(void* reserved, int32_t* count);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetTouchBoundary(halvo::Boundary* block, int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetTouchBoundary(const halvo::Boundary* block,
                                                         int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetBeep(halvo::Beep* block, int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetBeep(const halvo::Beep* block, int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetDragDelay(halvo::DragDelay* block, int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetDragDelay(const halvo::DragDelay* block, int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetMouseMode(uint16_t* mode, int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetMouseMode(uint32_t mode, int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetRightClickOnHold(halvo::RightClickOnHold* block,
                                                            int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetRightClickOnHold(const halvo::RightClickOnHold* block,
                                                            int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoGetCalibrationData(halvo::Calibration* block,
                                                           int32_t screen);
HALVO_PUBIF_API int32_t HALVO_CALL HalvoSetCalibrationData(const halvo::Calibration* block,
                                                           int32_t screen);

// HalvoIntf.dll
HALVO_INTF_API int32_t HALVO_CALL HalvoIF_GetDiagnosticsData(halvo::DiagnosticsBuffer* buffer,
                                                             int32_t screen);
HALVO_INTF_API int32_t HALVO_CALL HalvoIF_SendTouchsetCommand(halvo::TouchSetPacket* packet);
HALVO_INTF_API int32_t HALVO_CALL HalvoIF_GetTouchsetResponse(halvo::TouchSetPacket* packet);

}  // extern "C"
