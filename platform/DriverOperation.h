#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

// The driver's operations, named as the driver's exported functions: how a run logs them and
// how a rig names the one it makes fail.
namespace driver_operation {

inline constexpr const char* kGetScreenInfo = "HalvoGetScreenInfo";
inline constexpr const char* kGetTouchBoundary = "HalvoGetTouchBoundary";
inline constexpr const char* kSetTouchBoundary = "HalvoSetTouchBoundary";
inline constexpr const char* kGetBeep = "HalvoGetBeep";
inline constexpr const char* kSetBeep = "HalvoSetBeep";
inline constexpr const char* kGetDragDelay = "HalvoGetDragDelay";
inline constexpr const char* kSetDragDelay = "HalvoSetDragDelay";
inline constexpr const char* kGetMouseMode = "HalvoGetMouseMode";
inline constexpr const char* kSetMouseMode = "HalvoSetMouseMode";
inline constexpr const char* kGetRightClickOnHold = "HalvoGetRightClickOnHold";
inline constexpr const char* kSetRightClickOnHold = "HalvoSetRightClickOnHold";
inline constexpr const char* kGetCalibrationData = "HalvoGetCalibrationData";
inline constexpr const char* kSetCalibrationData = "HalvoSetCalibrationData";
inline constexpr const char* kGetDiagnosticsData = "HalvoIF_GetDiagnosticsData";
inline constexpr const char* kSendTouchsetCommand = "HalvoIF_SendTouchsetCommand";
inline constexpr const char* kGetTouchsetResponse = "HalvoIF_GetTouchsetResponse";

inline constexpr std::array<std::string_view, 16> kAll = {kGetScreenInfo,
                                                          kGetTouchBoundary,
                                                          kSetTouchBoundary,
                                                          kGetBeep,
                                                          kSetBeep,
                                                          kGetDragDelay,
                                                          kSetDragDelay,
                                                          kGetMouseMode,
                                                          kSetMouseMode,
                                                          kGetRightClickOnHold,
                                                          kSetRightClickOnHold,
                                                          kGetCalibrationData,
                                                          kSetCalibrationData,
                                                          kGetDiagnosticsData,
                                                          kSendTouchsetCommand,
                                                          kGetTouchsetResponse};

// The position of `operation` in kAll; kAll.size() for a name that is none of them.
constexpr size_t IndexOf(std::string_view operation) {
  size_t i = 0;
  while (i < kAll.size() && kAll[i] != operation) ++i;
  return i;
}

// True for the operations that read what the driver or a screen holds (named so by the driver);
// the others set it or send to a screen.
constexpr bool Reads(std::string_view operation) {
  return operation.find("Get") != std::string_view::npos;
}

// True for the operations that change a screen's settings; the others only read.
constexpr bool ChangesSettings(std::string_view operation) {
  return operation == kSetTouchBoundary || operation == kSetBeep || operation == kSetDragDelay ||
         operation == kSetMouseMode || operation == kSetRightClickOnHold ||
         operation == kSetCalibrationData;
}

inline constexpr const char* kPubIfLibrary = "HalvoPubIf.dll";
inline constexpr const char* kIntfLibrary = "HalvoIntf.dll";

// The library that exports `operation`: the TouchSet and diagnostics operations are
// HalvoIntf.dll's, the screens' blocks HalvoPubIf.dll's.
constexpr std::string_view LibraryOf(std::string_view operation) {
  return operation == kGetDiagnosticsData || operation == kSendTouchsetCommand ||
                 operation == kGetTouchsetResponse
             ? kIntfLibrary
             : kPubIfLibrary;
}

}  // namespace driver_operation

}  // namespace platform
