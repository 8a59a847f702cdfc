#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Whether CreateProcessA takes a program's name as a path, read from the current directory,
// rather than looking for it in the folders below: it names a folder or a drive.
bool NamesAPath(const std::string& name);

// The folders CreateProcessA looks in, in order, for a program named without a folder: the
// starting program's own folder (nothing: a start by no program), the current directory, the
// system folders (System32, System, the Windows folder itself), then the search path. The new
// process's current directory plays no part.
std::vector<std::string> ProgramSearchFolders(const std::optional<std::string>& starterFolder,
                                              const std::string& currentDirectory,
                                              const std::string& windowsFolder,
                                              const std::vector<std::string>& searchPath);

}  // namespace platform
