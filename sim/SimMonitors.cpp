/*
 * Answers monitor queries from a list of display setups. A monitor's handle is its position in the
 * list plus one, so it names whatever display stands there at the time of the call, even after
 * SetDisplays. Modes and device contexts are looked up by device name instead, in the cut form
 * that QueryInfo hands out. The faults are checked at each query, so a test can switch them on
 * midway.
 */
#include "sim/SimMonitors.h"

namespace sim {

namespace {

// Handles count from 1, so that none of them is null.
platform::MonitorHandle HandleOf(size_t index) { return index + 1; }

// The platform's block holds the name with its NUL in 32 bytes.
std::string DeviceNameOf(const DisplaySetup& display) {
  return display.device.substr(0, platform::MonitorInfo::kDeviceNameLength);
}

}  // namespace

bool SimMonitors::Enumerate(const std::function<bool(platform::MonitorHandle)>& visit) {
  ++enumerations_;
  // Runs before the monitors are counted, so displays set by the hook belong to this pass.
  if (beforeEnumeration_) beforeEnumeration_(enumerations_);
  if (faults_.enumeration_fails) return false;
  // The list may change under a visit; the enumeration goes over the monitors it started with.
  const size_t count = displays_.size();
  for (size_t i = 0; i < count; ++i) {
    // A visitor that stops early makes the result false, just like a failed enumeration. If the
    // list shrinks meanwhile, the remaining handles are still visited, and QueryInfo refuses those
    // beyond its end.
    if (!visit(HandleOf(i))) return false;
  }
  return true;
}

bool SimMonitors::QueryInfo(platform::MonitorHandle monitor, platform::MonitorInfo& info) {
  if (monitor == 0 || monitor > displays_.size()) return false;
  // The caller must set the size before the call, as with the Windows structure.
  if (info.InfoSize != platform::MonitorInfo::kExtendedSize) return false;
  const DisplaySetup& display = displays_[monitor - 1];
  if (faults_.info_fails_for == display.device) return false;
  info.MonitorRect = display.rect;
  // Without a work area of its own, the whole monitor counts as one.
  info.WorkRect = display.work.value_or(display.rect);
  info.Flags = display.flags;
  info.DeviceName = DeviceNameOf(display);
  return true;
}

std::optional<uint32_t> SimMonitors::EffectiveDpi(platform::MonitorHandle monitor) {
  if (monitor == 0 || monitor > displays_.size()) return std::nullopt;
  return displays_[monitor - 1].dpi;
}

const DisplaySetup* SimMonitors::FindDevice(const std::string& deviceName) const {
  for (const DisplaySetup& display : displays_) {
    if (DeviceNameOf(display) == deviceName) return &display;
  }
  return nullptr;
}

bool SimMonitors::QueryCurrentMode(const std::string& deviceName, platform::DisplayMode& mode) {
  const DisplaySetup* display = FindDevice(deviceName);
  if (display == nullptr || faults_.mode_fails_for == deviceName) return false;
  mode.dmPelsWidth = static_cast<uint32_t>(display->mode_width);
  mode.dmPelsHeight = static_cast<uint32_t>(display->mode_height);
  return true;
}

platform::DeviceContextHandle SimMonitors::CreateContext(const std::string& deviceName) {
  if (FindDevice(deviceName) == nullptr || faults_.context_fails_for == deviceName) {
    return platform::kNoDeviceContext;
  }
  // Numbers count upwards, so a deleted context's handle is not given out again.
  const platform::DeviceContextHandle context = nextContext_++;
  live_.insert(context);
  return context;
}

void SimMonitors::DeleteContext(platform::DeviceContextHandle context) { live_.erase(context); }

}  // namespace sim
