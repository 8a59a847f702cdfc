#pragma once

#include <string>
#include <vector>

#include "installer/InstallerFolders.h"
#include "platform/Shell.h"

namespace installer {

// Where a flow looks for the programs it starts by name: next to Kestrum, then in the folder it
// made its current directory, when that worked. Never an inherited current directory, the system
// folders or the search path, which Kestrum, running with the rights to change the machine,
// cannot trust.
inline std::vector<std::string> NeighbourFolders(platform::Shell& shell,
                                                 const InstallerFolders& folders,
                                                 const std::string& flowFolder) {
  std::vector<std::string> found{folders.ModuleFolder};
  if (shell.SetCurrentDirectory(flowFolder)) found.push_back(flowFolder);
  return found;
}

}  // namespace installer
