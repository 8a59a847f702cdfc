/*
 * Keeps one spelling of the registry paths and value names shared by the install and removal
 * flows, so that removal deletes exactly the entries installation wrote.
 */
#pragma once

// Kestrum's registry entries, all under HKEY_LOCAL_MACHINE.

namespace installer {

inline constexpr const char* kInstallerKey = "SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER";
inline constexpr const char* kConfigurationValue = "Configuration";
inline constexpr const char* kPelmarValue = "Pelmar";
inline constexpr const char* kPelmarRanValue = "PelmarRan";
inline constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kDetectorValue = "Norvik TOUCH SCREEN DETECTOR";
inline constexpr const char* kServiceKey = "SYSTEM\\CurrentControlSet\\Services\\HalvoTouchscreen";

}  // namespace installer
