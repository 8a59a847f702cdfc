#pragma once

// The display monitors of the desktop, as the platform enumerates them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Ui.h"

namespace platform {

using MonitorHandle = std::uintptr_t;
using DeviceContextHandle = std::uintptr_t;
inline constexpr DeviceContextHandle kNoDeviceContext = 0;

// The platform's monitor information block (the extended form, with the device name).
struct MonitorInfo {
  static constexpr uint32_t kExtendedSize = 72;
  // The platform's name field holds this many characters before its terminating NUL.
  static constexpr size_t kDeviceNameLength = 31;

  uint32_t InfoSize = 0;
  ui::Rect MonitorRect{0, 0, 0, 0};  // virtual-desktop pixels; the primary's corner is 0,0
  ui::Rect WorkRect{0, 0, 0, 0};
  uint32_t Flags = 0;  // 1: the primary display
  std::string DeviceName;
};

inline constexpr uint32_t kPrimaryMonitorFlag = 1;

// What the programs use of a display's current mode.
struct DisplayMode {
  uint32_t dmPelsWidth = 0;
  uint32_t dmPelsHeight = 0;
};

class Monitors {
 public:
  virtual ~Monitors() = default;

  // Calls `visit` once per monitor, in the platform's order, while it returns true. False when
  // the enumeration failed or a visit stopped it.
  virtual bool Enumerate(const std::function<bool(MonitorHandle)>& visit) = 0;
  // Fills `info` for the monitor; the caller sets InfoSize to kExtendedSize first.
  virtual bool QueryInfo(MonitorHandle monitor, MonitorInfo& info) = 0;
  virtual bool QueryCurrentMode(const std::string& deviceName, DisplayMode& mode) = 0;
  // The monitor's effective DPI (96 at 100 % scaling); nothing where the system cannot say.
  virtual std::optional<uint32_t> EffectiveDpi(MonitorHandle monitor) = 0;
  // kNoDeviceContext when the context cannot be created.
  virtual DeviceContextHandle CreateContext(const std::string& deviceName) = 0;
  virtual void DeleteContext(DeviceContextHandle context) = 0;
};

}  // namespace platform
