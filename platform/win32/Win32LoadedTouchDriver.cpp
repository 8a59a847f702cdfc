/*
 * Finds the touch driver's two libraries, loads them and turns each port operation into a call
 * through a bound function pointer. Load must succeed first: it fills bound_, one slot per
 * operation in the table, and the port methods go through Call, which answers kNotLoaded for an
 * empty slot. A failed Load leaves no library loaded and no slot filled, with the reason in
 * description_.
 */
#include "platform/win32/Win32LoadedTouchDriver.h"

#include "common/PathBuffer.h"

namespace platform {

namespace {

namespace op = platform::driver_operation;

// A folder that bears the library's name counts as missing.
bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// For example, error 193 (ERROR_BAD_EXE_FORMAT) gives "<path> cannot be loaded (error 193: a
// library for another architecture)"; an error not listed here shows its number alone.
std::string LoadFailure(const std::string& path, DWORD error) {
  std::string why = path + " cannot be loaded (error " + std::to_string(error);
  if (error == ERROR_BAD_EXE_FORMAT) why += ": a library for another architecture";
  if (error == ERROR_MOD_NOT_FOUND) why += ": a library it needs is missing";
  return why + ")";
}

}  // namespace

Win32LoadedTouchDriver::~Win32LoadedTouchDriver() { Unload(); }

// Can be called in any state, even half loaded, since null handles are skipped. The slots are
// cleared with the handles because they point into the freed libraries. present_ and description_
// stay as they are, so a failed Load can still say what it found.
void Win32LoadedTouchDriver::Unload() {
  if (pubif_ != nullptr) FreeLibrary(pubif_);
  if (intf_ != nullptr) FreeLibrary(intf_);
  pubif_ = intf_ = nullptr;
  bound_ = {};
  loaded_ = false;
}

HMODULE Win32LoadedTouchDriver::LoadFile(const std::string& path) {
  // What the library itself imports comes from its own folder or System32, never from the
  // program's folder or the current directory.
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr,
                                   LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  // A Windows 7 without the update that brought these flags refuses them; the altered search
  // path still looks in the library's folder first.
  if (library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
    library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  // After the fallback this is the second attempt's error. It has to be read before another system
  // call can overwrite it.
  if (library == nullptr) description_ = LoadFailure(path, GetLastError());
  return library;
}

bool Win32LoadedTouchDriver::Load(const std::vector<std::string>& folders) {
  // A repeated Load starts afresh; pointers from an earlier one are gone even if this one fails.
  Unload();
  present_ = false;
  description_ = std::string(op::kPubIfLibrary) + " is in none of: ";
  std::string folder;
  for (size_t i = 0; i < folders.size(); ++i) {
    description_ += (i == 0 ? "" : ", ") + folders[i];
    // The first match wins, and a later folder is not tried even if loading from this one fails.
    // With folders A and B and no match, the text ends in "A, B".
    if (folder.empty() && FileExists(common::JoinPath(folders[i], op::kPubIfLibrary))) {
      folder = folders[i];
    }
  }
  if (folder.empty()) return false;
  // From here on the driver counts as present, even when a later step makes Load return false.
  present_ = true;
  const std::string pubif = common::JoinPath(folder, op::kPubIfLibrary);
  const std::string intf = common::JoinPath(folder, op::kIntfLibrary);
  pubif_ = LoadFile(pubif);
  if (pubif_ == nullptr) return false;
  // Checked separately so that a missing second library is named plainly instead of through a load
  // error.
  if (!FileExists(intf)) {
    description_ = intf + " does not exist";
    Unload();
    return false;
  }
  intf_ = LoadFile(intf);
  if (intf_ == nullptr) {
    // The first library is already loaded here and has to be released; LoadFile has set the
    // reason, which Unload keeps.
    Unload();
    return false;
  }
  // Pelmar needs every operation, so a library lacking any one, a set too, is a driver Pelmar
  // finds no screens with: no capture may present it as installed.
  for (const std::string_view name : op::kAll) {
    const bool fromIntf = op::LibraryOf(name) == op::kIntfLibrary;
    // GetProcAddress needs a terminated string, which a string_view does not promise.
    const std::string operation(name);
    void* const function =
        reinterpret_cast<void*>(GetProcAddress(fromIntf ? intf_ : pubif_, operation.c_str()));
    if (function == nullptr) {
      description_ = (fromIntf ? intf : pubif) + " does not export " + operation +
                     ", which Pelmar needs: Pelmar finds no touch screens here";
      // Slots bound in earlier rounds of the loop are cleared here too, so no operation stays
      // callable from a partly matching driver.
      Unload();
      return false;
    }
    // With kQueries, a set must still be exported to get this far, but its slot stays null, so
    // Call returns kNotLoaded (-1) without reaching the driver.
    if (binding_ == Binding::kEvery || !op::ChangesSettings(name)) {
      bound_[op::IndexOf(name)] = function;
    }
  }
  // Set only after every name has been found, so loaded() is never true for a partial driver.
  loaded_ = true;
  description_ = pubif + ", " + intf;
  return true;
}

int32_t Win32LoadedTouchDriver::GetScreenInfo(int32_t& count) {
  // decltype takes only the function's type from the driver's header, so the program does not
  // import the function. That type must match the library's export exactly, as the cast inside
  // Call checks nothing.
  return Call<decltype(&HalvoGetScreenInfo)>(op::kGetScreenInfo, nullptr, &count);
}

int32_t Win32LoadedTouchDriver::GetTouchBoundary(halvo::Boundary& block, int32_t screen) {
  return Call<decltype(&HalvoGetTouchBoundary)>(op::kGetTouchBoundary, &block, screen);
}

int32_t Win32LoadedTouchDriver::SetTouchBoundary(const halvo::Boundary& block, int32_t screen) {
  return Call<decltype(&HalvoSetTouchBoundary)>(op::kSetTouchBoundary, &block, screen);
}

int32_t Win32LoadedTouchDriver::GetBeep(halvo::Beep& block, int32_t screen) {
  return Call<decltype(&HalvoGetBeep)>(op::kGetBeep, &block, screen);
}

int32_t Win32LoadedTouchDriver::SetBeep(const halvo::Beep& block, int32_t screen) {
  return Call<decltype(&HalvoSetBeep)>(op::kSetBeep, &block, screen);
}

int32_t Win32LoadedTouchDriver::GetDragDelay(halvo::DragDelay& block, int32_t screen) {
  return Call<decltype(&HalvoGetDragDelay)>(op::kGetDragDelay, &block, screen);
}

int32_t Win32LoadedTouchDriver::SetDragDelay(const halvo::DragDelay& block, int32_t screen) {
  return Call<decltype(&HalvoSetDragDelay)>(op::kSetDragDelay, &block, screen);
}

int32_t Win32LoadedTouchDriver::GetMouseMode(uint16_t& mode, int32_t screen) {
  return Call<decltype(&HalvoGetMouseMode)>(op::kGetMouseMode, &mode, screen);
}

int32_t Win32LoadedTouchDriver::SetMouseMode(uint32_t mode, int32_t screen) {
  // The mode goes by value and in 32 bits, while GetMouseMode receives it through a pointer to 16
  // bits.
  return Call<decltype(&HalvoSetMouseMode)>(op::kSetMouseMode, mode, screen);
}

int32_t Win32LoadedTouchDriver::GetRightClickOnHold(halvo::RightClickOnHold& block,
                                                    int32_t screen) {
  return Call<decltype(&HalvoGetRightClickOnHold)>(op::kGetRightClickOnHold, &block, screen);
}

int32_t Win32LoadedTouchDriver::SetRightClickOnHold(const halvo::RightClickOnHold& block,
                                                    int32_t screen) {
  return Call<decltype(&HalvoSetRightClickOnHold)>(op::kSetRightClickOnHold, &block, screen);
}

int32_t Win32LoadedTouchDriver::GetCalibrationData(halvo::Calibration& block, int32_t screen) {
  return Call<decltype(&HalvoGetCalibrationData)>(op::kGetCalibrationData, &block, screen);
}

int32_t Win32LoadedTouchDriver::SetCalibrationData(const halvo::Calibration& block,
                                                   int32_t screen) {
  return Call<decltype(&HalvoSetCalibrationData)>(op::kSetCalibrationData, &block, screen);
}

int32_t Win32LoadedTouchDriver::GetDiagnosticsData(halvo::DiagnosticsBuffer& buffer,
                                                   int32_t screen) {
  return Call<decltype(&HalvoIF_GetDiagnosticsData)>(op::kGetDiagnosticsData, &buffer, screen);
}

int32_t Win32LoadedTouchDriver::SendTouchsetCommand(halvo::TouchSetPacket& packet) {
  return Call<decltype(&HalvoIF_SendTouchsetCommand)>(op::kSendTouchsetCommand, &packet);
}

int32_t Win32LoadedTouchDriver::GetTouchsetResponse(halvo::TouchSetPacket& packet) {
  return Call<decltype(&HalvoIF_GetTouchsetResponse)>(op::kGetTouchsetResponse, &packet);
}

}  // namespace platform
