/*
 * Tells a name that is already a path from one to be searched for, and builds the search list for
 * the latter, where order is priority and a folder given twice stays twice.
 */
#include "platform/windows/ProgramSearchFolders.h"

namespace platform {

bool NamesAPath(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

std::vector<std::string> ProgramSearchFolders(const std::optional<std::string>& starterFolder,
                                              const std::string& currentDirectory,
                                              const std::string& windowsFolder,
                                              const std::vector<std::string>& searchPath) {
  std::vector<std::string> folders;
  if (starterFolder) folders.push_back(*starterFolder);
  folders.push_back(currentDirectory);
  // The empty suffix stands for the Windows folder itself, which comes after its two subfolders.
  for (const char* system : {"\\System32", "\\System", ""}) {
    folders.push_back(windowsFolder + system);
  }
  folders.insert(folders.end(), searchPath.begin(), searchPath.end());
  return folders;
}

}  // namespace platform
