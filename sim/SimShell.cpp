#include "sim/SimShell.h"

#include "sim/SimFiles.h"

namespace sim {

std::string SimShell::CurrentDirectory() { return disk_ ? disk_->CurrentDirectory() : ""; }

bool SimShell::SetCurrentDirectory(const std::string& folder) {
  if (!disk_) return false;
  const bool absolute = folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\';
  const std::string current = disk_->CurrentDirectory();
  std::string path = absolute ? folder : current + (current.ends_with("\\") ? "" : "\\") + folder;
  if (!disk_->IsFolder(path)) return false;
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  disk_->SetCurrentDirectory(path);
  return true;
}

}  // namespace sim
