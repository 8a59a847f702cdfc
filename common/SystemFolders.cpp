/*
 * Takes the Program Files folder from the shell once and keeps it only when it is a full path that
 * fits; otherwise the member stays empty and both lookups return nothing.
 */
#include "common/SystemFolders.h"

namespace common {

SystemFolders::SystemFolders(platform::Shell& shell) {
  const std::optional<std::string> folder = shell.ProgramFilesFolder();
  if (folder && IsFullPath(*folder)) {
    program_files_path_ = FitBuffer(*folder, kPathBufferSize).value_or("");
  }
}

std::optional<std::string> SystemFolders::DriverFolder(size_t bufferSize) const {
  if (program_files_path_.empty()) return std::nullopt;
  return FitBuffer(DriverFolderIn(program_files_path_), bufferSize);
}

std::optional<std::string> SystemFolders::DriverFolderFile(const std::string& name,
                                                           size_t bufferSize) const {
  if (program_files_path_.empty()) return std::nullopt;
  // The size is checked on the joined path, so a base that fits alone can still be refused here.
  return FitBuffer(JoinPath(DriverFolderIn(program_files_path_), name), bufferSize);
}

}  // namespace common
