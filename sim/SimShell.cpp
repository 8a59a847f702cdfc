/*
 * Resolves a new current directory against the disk's present one and stores it there only if it
 * is an existing folder; without a disk, changes are refused.
 */
#include "sim/SimShell.h"

#include "platform/windows/WindowsPath.h"
#include "sim/SimFiles.h"

namespace sim {

std::string SimShell::CurrentDirectory() { return disk_ ? disk_->CurrentDirectory() : ""; }

bool SimShell::SetCurrentDirectory(const std::string& folder) {
  if (!disk_) return false;
  const std::optional<std::string> path =
      platform::WindowsPath::Full(folder, disk_->CurrentDirectory());
  if (!path || !disk_->IsFolder(*path)) return false;
  disk_->SetCurrentDirectory(*path);
  return true;
}

}  // namespace sim
