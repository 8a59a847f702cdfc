#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/HalvoApi.h"
#include "platform/DriverOperation.h"
#include "platform/TouchDriver.h"
#include "platform/win32/WindowsHeaders.h"

namespace platform {

// The touch driver's libraries loaded at run time by full path, never through the DLL search
// path, so that a program starts and says what it found without them, and a library planted
// beside the program is never taken for the driver. Every operation of the table must be
// exported for the driver to count as loaded; a program that only reads binds the queries, and
// its sets are never made and fail.
class Win32LoadedTouchDriver : public TouchDriver {
 public:
  enum class Binding { kQueries, kEvery };

  explicit Win32LoadedTouchDriver(Binding binding) : binding_(binding) {}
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
  // The library at `path`, or null with the reason in description_.
  HMODULE LoadFile(const std::string& path);
  void Unload();
  // Calls the function bound to `operation` as the library exports it; kNotLoaded when none is,
  // or when the name is not the table's.
  template <typename Function, typename... Arguments>
  int32_t Call(std::string_view operation, Arguments... arguments) const {
    const size_t index = driver_operation::IndexOf(operation);
    void* const bound = index < bound_.size() ? bound_[index] : nullptr;
    if (bound == nullptr) return kNotLoaded;
    return reinterpret_cast<Function>(bound)(arguments...);
  }

  Binding binding_;
  HMODULE pubif_ = nullptr;
  HMODULE intf_ = nullptr;
  // By the operation's place in the table.
  std::array<void*, driver_operation::kAll.size()> bound_{};
  bool loaded_ = false;
  bool present_ = false;
  std::string description_;
};

}  // namespace platform
