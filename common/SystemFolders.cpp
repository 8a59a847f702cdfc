#include "common/SystemFolders.h"

namespace common {

SystemFolders::SystemFolders(platform::Shell& shell) {
  const std::optional<std::string> folder = shell.ProgramFilesFolder();
  if (folder) program_files_path_ = FitBuffer(*folder, kPathBufferSize).value_or("");
}

std::optional<std::string> SystemFolders::DriverFolder() const {
  return FitBuffer(DriverFolderIn(program_files_path_), kPathBufferSize);
}

std::optional<std::string> SystemFolders::DriverFolderFile(const std::string& name,
                                                           size_t bufferSize) const {
  return FitBuffer(JoinPath(DriverFolderIn(program_files_path_), name), bufferSize);
}

}  // namespace common
