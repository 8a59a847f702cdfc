#pragma once

// Where the Wine tests find what Pelmar reads and leaves behind, and its main dialog's caption;
// and the simulated driver's libraries, put where Pelmar loads them from.

#include <string>

#include "platform/DriverOperation.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"

namespace wine_tests {

inline constexpr char kDriverFolder[] = "C:\\Program Files\\HalvoTouchWorks";
inline constexpr char kMarker[] = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran";
inline constexpr char kMainCaption[] = "Norvik Optimized Configuration Loader";
using platform::driver_operation::kIntfLibrary;
using platform::driver_operation::kPubIfLibrary;

// "<driver folder>\<name>".
inline std::string InDriverFolder(const std::string& name) {
  return std::string(kDriverFolder) + "\\" + name;
}

inline void RemoveDriverLibraries() {
  for (const char* name : {kPubIfLibrary, kIntfLibrary}) DeleteFileA(InDriverFolder(name).c_str());
}

#if defined(HALVO_PUBIF_DLL) && defined(HALVO_INTF_DLL)
// This build's simulated driver libraries copied into the driver's folder under Program Files,
// where Pelmar loads them from; false when one could not be copied.
inline bool InstallDriverLibraries() {
  CreateDirectoryA(kDriverFolder, nullptr);
  return CopyFileA(WindowsPath(HALVO_PUBIF_DLL).c_str(), InDriverFolder(kPubIfLibrary).c_str(),
                   FALSE) &&
         CopyFileA(WindowsPath(HALVO_INTF_DLL).c_str(), InDriverFolder(kIntfLibrary).c_str(),
                   FALSE);
}
#endif

}  // namespace wine_tests
