#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/HalvoApi.h"
#include "platform/TouchDriver.h"
#include "platform/win32/WindowsHeaders.h"

namespace platform {

// The touch driver's libraries loaded at run time by full path, never through the DLL search
// path, for a program that must start and say what it found without them. Every operation
// Pelmar imports must be exported for the driver to count as loaded; only the query operations
// are bound, and a set is never made and fails.
class Win32LoadedTouchDriver : public TouchDriver {
 public:
  // What every call returns while the libraries are not loaded.
  static constexpr int32_t kNotLoaded = -1;

  Win32LoadedTouchDriver() = default;
  ~Win32LoadedTouchDriver() override;
  Win32LoadedTouchDriver(const Win32LoadedTouchDriver&) = delete;
  Win32LoadedTouchDriver& operator=(const Win32LoadedTouchDriver&) = delete;

  // Loads both libraries from the first folder that holds HalvoPubIf.dll. True when they export
  // every operation; else Description() says why.
  bool Load(const std::vector<std::string>& folders);
  bool loaded() const { return loaded_; }
  // False when neither library exists in any folder tried: no driver is installed.
  bool present() const { return present_; }
  // The files loaded, or why the driver could not be loaded.
  const std::string& Description() const { return description_; }

  int32_t GetScreenInfo(int32_t& count) override;
  int32_t GetTouchBoundary(halvo::Boundary& block, int32_t screen) override;
  int32_t SetTouchBoundary(const halvo::Boundary& block, int32_t screen) override;
  int32_t GetBeep(halvo::Beep& block, int32_t screen) override;
  int32_t SetBeep(const halvo::Beep& block, int32_t screen) override;
  int32_t GetDragDelay(halvo::DragDelay& block, int32_t screen) override;
  int32_t SetDragDelay(const halvo::DragDelay& block, int32_t screen) override;
  int32_t GetMouseMode(uint16_t& mode, int32_t screen) override;
  int32_t SetMouseMode(uint32_t mode, int32_t screen) override;
  int32_t GetRightClickOnHold(halvo::RightClickOnHold& block, int32_t screen) override;
  int32_t SetRightClickOnHold(const halvo::RightClickOnHold& block, int32_t screen) override;
  int32_t GetCalibrationData(halvo::Calibration& block, int32_t screen) override;
  int32_t SetCalibrationData(const halvo::Calibration& block, int32_t screen) override;

  int32_t GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer, int32_t screen) override;
  int32_t SendTouchsetCommand(halvo::TouchSetPacket& packet) override;
  int32_t GetTouchsetResponse(halvo::TouchSetPacket& packet) override;

 private:
  // The query operations, as the libraries export them.
  struct Operations {
    decltype(&HalvoGetScreenInfo) getScreenInfo = nullptr;
    decltype(&HalvoGetTouchBoundary) getTouchBoundary = nullptr;
    decltype(&HalvoGetBeep) getBeep = nullptr;
    decltype(&HalvoGetDragDelay) getDragDelay = nullptr;
    decltype(&HalvoGetMouseMode) getMouseMode = nullptr;
    decltype(&HalvoGetRightClickOnHold) getRightClickOnHold = nullptr;
    decltype(&HalvoGetCalibrationData) getCalibrationData = nullptr;
    decltype(&HalvoIF_GetDiagnosticsData) getDiagnosticsData = nullptr;
    decltype(&HalvoIF_SendTouchsetCommand) sendTouchsetCommand = nullptr;
    decltype(&HalvoIF_GetTouchsetResponse) getTouchsetResponse = nullptr;
  };

  // The library at `path`, or null with the reason in description_.
  HMODULE LoadFile(const std::string& path);
  // Resolves `name` from `library` into `function`; false, with the reason, when not exported.
  template <typename Function>
  bool Resolve(HMODULE library, const std::string& file, const char* name, Function& function);
  void Unload();

  HMODULE pubif_ = nullptr;
  HMODULE intf_ = nullptr;
  Operations ops_;
  bool loaded_ = false;
  bool present_ = false;
  std::string description_;
};

}  // namespace platform
