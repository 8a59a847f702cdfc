#include "platform/win32/Win32LoadedTouchDriver.h"

#include <string_view>

#include "common/PathBuffer.h"
#include "platform/DriverOperation.h"

namespace platform {

namespace {

namespace op = platform::driver_operation;

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string LoadFailure(const std::string& path, DWORD error) {
  std::string why = path + " cannot be loaded (error " + std::to_string(error);
  if (error == ERROR_BAD_EXE_FORMAT) why += ": a library for another architecture";
  if (error == ERROR_MOD_NOT_FOUND) why += ": a library it needs is missing";
  return why + ")";
}

}  // namespace

Win32LoadedTouchDriver::~Win32LoadedTouchDriver() { Unload(); }

void Win32LoadedTouchDriver::Unload() {
  if (pubif_ != nullptr) FreeLibrary(pubif_);
  if (intf_ != nullptr) FreeLibrary(intf_);
  pubif_ = intf_ = nullptr;
  ops_ = {};
  loaded_ = false;
}

HMODULE Win32LoadedTouchDriver::LoadFile(const std::string& path) {
  // The altered search path finds what the library itself imports next to it, not next to us.
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) description_ = LoadFailure(path, GetLastError());
  return library;
}

template <typename Function>
bool Win32LoadedTouchDriver::Resolve(HMODULE library, const std::string& file, const char* name,
                                     Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  if (function == nullptr) description_ = file + " does not export " + name;
  return function != nullptr;
}

bool Win32LoadedTouchDriver::Load(const std::vector<std::string>& folders) {
  Unload();
  present_ = false;
  description_ = std::string(op::kPubIfLibrary) + " is in none of: ";
  std::string folder;
  for (size_t i = 0; i < folders.size(); ++i) {
    description_ += (i == 0 ? "" : ", ") + folders[i];
    if (folder.empty() && FileExists(common::JoinPath(folders[i], op::kPubIfLibrary))) {
      folder = folders[i];
    }
  }
  if (folder.empty()) return false;
  present_ = true;
  const std::string pubif = common::JoinPath(folder, op::kPubIfLibrary);
  const std::string intf = common::JoinPath(folder, op::kIntfLibrary);
  pubif_ = LoadFile(pubif);
  if (pubif_ == nullptr) return false;
  if (!FileExists(intf)) {
    description_ = intf + " does not exist";
    return false;
  }
  intf_ = LoadFile(intf);
  if (intf_ == nullptr) return false;
  // Pelmar imports every operation, so a library lacking any one, a set too, is a driver Pelmar
  // does not start with: no capture may present it as installed.
  for (const std::string_view name : op::kAll) {
    const bool fromIntf = op::LibraryOf(name) == op::kIntfLibrary;
    const std::string operation(name);
    if (GetProcAddress(fromIntf ? intf_ : pubif_, operation.c_str()) == nullptr) {
      description_ = (fromIntf ? intf : pubif) + " does not export " + operation +
                     ", which Pelmar imports: Pelmar would not start here";
      Unload();
      return false;
    }
  }
  Operations& o = ops_;
  loaded_ = Resolve(pubif_, pubif, op::kGetScreenInfo, o.getScreenInfo) &&
            Resolve(pubif_, pubif, op::kGetTouchBoundary, o.getTouchBoundary) &&
            Resolve(pubif_, pubif, op::kGetBeep, o.getBeep) &&
            Resolve(pubif_, pubif, op::kGetDragDelay, o.getDragDelay) &&
            Resolve(pubif_, pubif, op::kGetMouseMode, o.getMouseMode) &&
            Resolve(pubif_, pubif, op::kGetRightClickOnHold, o.getRightClickOnHold) &&
            Resolve(pubif_, pubif, op::kGetCalibrationData, o.getCalibrationData) &&
            Resolve(intf_, intf, op::kGetDiagnosticsData, o.getDiagnosticsData) &&
            Resolve(intf_, intf, op::kSendTouchsetCommand, o.sendTouchsetCommand) &&
            Resolve(intf_, intf, op::kGetTouchsetResponse, o.getTouchsetResponse);
  if (!loaded_) {
    const std::string why = description_;
    Unload();
    description_ = why;
    return false;
  }
  description_ = pubif + ", " + intf;
  return true;
}

int32_t Win32LoadedTouchDriver::GetScreenInfo(int32_t& count) {
  return loaded_ ? ops_.getScreenInfo(nullptr, &count) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::GetTouchBoundary(halvo::Boundary& block, int32_t screen) {
  return loaded_ ? ops_.getTouchBoundary(&block, screen) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::GetBeep(halvo::Beep& block, int32_t screen) {
  return loaded_ ? ops_.getBeep(&block, screen) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::GetDragDelay(halvo::DragDelay& block, int32_t screen) {
  return loaded_ ? ops_.getDragDelay(&block, screen) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::GetMouseMode(uint16_t& mode, int32_t screen) {
  return loaded_ ? ops_.getMouseMode(&mode, screen) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::GetRightClickOnHold(halvo::RightClickOnHold& block,
                                                    int32_t screen) {
  return loaded_ ? ops_.getRightClickOnHold(&block, screen) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::GetCalibrationData(halvo::Calibration& block, int32_t screen) {
  return loaded_ ? ops_.getCalibrationData(&block, screen) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer,
                                                   int32_t screen) {
  return loaded_ ? ops_.getDiagnosticsData(&buffer, screen) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::SendTouchsetCommand(halvo::TouchSetPacket& packet) {
  return loaded_ ? ops_.sendTouchsetCommand(&packet) : kNotLoaded;
}

int32_t Win32LoadedTouchDriver::GetTouchsetResponse(halvo::TouchSetPacket& packet) {
  return loaded_ ? ops_.getTouchsetResponse(&packet) : kNotLoaded;
}

// Never resolved, never made: a program that only reads has no set to make.
int32_t Win32LoadedTouchDriver::SetTouchBoundary(const halvo::Boundary&, int32_t) {
  return kNotLoaded;
}
int32_t Win32LoadedTouchDriver::SetBeep(const halvo::Beep&, int32_t) { return kNotLoaded; }
int32_t Win32LoadedTouchDriver::SetDragDelay(const halvo::DragDelay&, int32_t) {
  return kNotLoaded;
}
int32_t Win32LoadedTouchDriver::SetMouseMode(uint32_t, int32_t) { return kNotLoaded; }
int32_t Win32LoadedTouchDriver::SetRightClickOnHold(const halvo::RightClickOnHold&, int32_t) {
  return kNotLoaded;
}
int32_t Win32LoadedTouchDriver::SetCalibrationData(const halvo::Calibration&, int32_t) {
  return kNotLoaded;
}

}  // namespace platform
