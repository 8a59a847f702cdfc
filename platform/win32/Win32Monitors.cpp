/*
 * Answers questions about the desktop's monitors through the Win32 display calls, converting
 * between the port's integer handles and the system's own. Enumerate supplies the handles that
 * QueryInfo and EffectiveDpi take, and QueryInfo supplies the device name for QueryCurrentMode and
 * CreateContext.
 */
#include "platform/win32/Win32Monitors.h"

#include <cstring>

#include "platform/win32/Win32LibrarySearch.h"
#include "platform/win32/WindowsHeaders.h"

namespace platform {
namespace {

static_assert(sizeof(MONITORINFOEXA) == MonitorInfo::kExtendedSize);
// 31 characters and the terminating NUL make the 32 bytes of szDevice; a mismatch stops the build.
static_assert(sizeof(MONITORINFOEXA::szDevice) == MonitorInfo::kDeviceNameLength + 1);

using Visit = std::function<bool(MonitorHandle)>;

// Returning FALSE ends the enumeration and makes EnumDisplayMonitors itself return FALSE.
BOOL CALLBACK VisitMonitor(HMONITOR monitor, HDC /*context*/, LPRECT /*clip*/, LPARAM visit) {
  return (*reinterpret_cast<const Visit*>(visit))(reinterpret_cast<MonitorHandle>(monitor)) ? TRUE
                                                                                            : FALSE;
}

ui::Rect FromRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

bool Win32Monitors::Enumerate(const Visit& visit) {
  // Passing the address of visit is sound because the callbacks all run before this call returns.
  return EnumDisplayMonitors(nullptr, nullptr, VisitMonitor, reinterpret_cast<LPARAM>(&visit)) !=
         FALSE;
}

bool Win32Monitors::QueryInfo(MonitorHandle monitor, MonitorInfo& info) {
  MONITORINFOEXA block{};
  // The caller's size decides what is filled: kExtendedSize (72) includes the device name, while
  // an InfoSize left at 0 makes the query fail.
  block.cbSize = info.InfoSize;
  if (!GetMonitorInfoA(reinterpret_cast<HMONITOR>(monitor), &block)) return false;
  info.MonitorRect = FromRect(block.rcMonitor);
  info.WorkRect = FromRect(block.rcWork);
  info.Flags = block.dwFlags;
  info.DeviceName.assign(block.szDevice, strnlen(block.szDevice, sizeof block.szDevice));
  return true;
}

bool Win32Monitors::QueryCurrentMode(const std::string& deviceName, DisplayMode& mode) {
  DEVMODEA block{};
  block.dmSize = sizeof block;
  if (!EnumDisplaySettingsA(deviceName.c_str(), ENUM_CURRENT_SETTINGS, &block)) return false;
  mode.dmPelsWidth = block.dmPelsWidth;
  mode.dmPelsHeight = block.dmPelsHeight;
  return true;
}

// GetDpiForMonitor is in shcore.dll from Windows 8.1 on; looked up at run time, so that the
// programs still start on Windows 7, where no DPI is read.
std::optional<uint32_t> Win32Monitors::EffectiveDpi(MonitorHandle monitor) {
  using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  HMODULE shcore = LoadSystemLibrary("shcore.dll");
  if (shcore == nullptr) return std::nullopt;
  std::optional<uint32_t> dpi;
  if (auto get = reinterpret_cast<GetDpiForMonitorFunction>(
          reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))) {
    UINT x = 0;
    UINT y = 0;
    // Only the horizontal figure is used, and zero counts as no answer.
    if (SUCCEEDED(get(reinterpret_cast<HMONITOR>(monitor), kEffectiveDpi, &x, &y)) && x != 0) {
      dpi = x;
    }
  }
  // Released only after the call through get; the result is a plain number that does not depend on
  // the library.
  FreeLibrary(shcore);
  return dpi;
}

DeviceContextHandle Win32Monitors::CreateContext(const std::string& deviceName) {
  // A null result from CreateDCA becomes 0, which is kNoDeviceContext.
  return reinterpret_cast<DeviceContextHandle>(
      CreateDCA(nullptr, deviceName.c_str(), nullptr, nullptr));
}

void Win32Monitors::DeleteContext(DeviceContextHandle context) {
  DeleteDC(reinterpret_cast<HDC>(context));
}

}  // namespace platform
