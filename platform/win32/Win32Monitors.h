#pragma once

#include "platform/Monitors.h"

namespace platform {

// The desktop's monitors through the system's monitor enumeration and display settings.
class Win32Monitors : public Monitors {
 public:
  bool Enumerate(const std::function<bool(MonitorHandle)>& visit) override;
  bool QueryInfo(MonitorHandle monitor, MonitorInfo& info) override;
  bool QueryCurrentMode(const std::string& deviceName, DisplayMode& mode) override;
  std::optional<uint32_t> EffectiveDpi(MonitorHandle monitor) override;
  DeviceContextHandle CreateContext(const std::string& deviceName) override;
  void DeleteContext(DeviceContextHandle context) override;
};

}  // namespace platform
