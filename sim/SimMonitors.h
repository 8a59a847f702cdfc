#pragma once

// The display monitors of the simulated computer. Tests may change the desktop between the
// passes of an enumeration and make any query fail.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Monitors.h"
#include "sim/DisplaySetup.h"

namespace sim {

class SimMonitors : public platform::Monitors {
 public:
  struct Faults {
    bool enumeration_fails = false;
    std::optional<std::string> info_fails_for;     // a device name
    std::optional<std::string> mode_fails_for;     // a device name
    std::optional<std::string> context_fails_for;  // a device name
  };

  explicit SimMonitors(std::vector<DisplaySetup> displays) : displays_(std::move(displays)) {}

  bool Enumerate(const std::function<bool(platform::MonitorHandle)>& visit) override;
  bool QueryInfo(platform::MonitorHandle monitor, platform::MonitorInfo& info) override;
  bool QueryCurrentMode(const std::string& deviceName, platform::DisplayMode& mode) override;
  std::optional<uint32_t> EffectiveDpi(platform::MonitorHandle monitor) override;
  platform::DeviceContextHandle CreateContext(const std::string& deviceName) override;
  void DeleteContext(platform::DeviceContextHandle context) override;

  const std::vector<DisplaySetup>& Displays() const { return displays_; }
  // The desktop changes: monitors come, go or move.
  void SetDisplays(std::vector<DisplaySetup> displays) { displays_ = std::move(displays); }
  // Runs at the start of every enumeration with its number, counted from 1.
  void BeforeEnumeration(std::function<void(int)> hook) { beforeEnumeration_ = std::move(hook); }
  Faults& faults() { return faults_; }

  const std::set<platform::DeviceContextHandle>& LiveContexts() const { return live_; }

 private:
  const DisplaySetup* FindDevice(const std::string& deviceName) const;

  std::vector<DisplaySetup> displays_;
  std::function<void(int)> beforeEnumeration_;
  int enumerations_ = 0;
  Faults faults_;
  std::set<platform::DeviceContextHandle> live_;
  platform::DeviceContextHandle nextContext_ = 0xDC00;
};

}  // namespace sim
