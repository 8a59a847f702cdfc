#include "common/SystemFolders.h"

namespace common {

SystemFolders::SystemFolders(platform::Shell& shell) {
  const std::optional<std::string> folder = shell.ProgramFilesFolder();
  if (folder) program_files_path_ = FitBuffer(*folder, kPathBufferSize).value_or("");
}

std::optional<std::string> SystemFolders::DriverFolderFile(const std::string& name,
                                                           size_t bufferSize) const {
  return FitBuffer(program_files_path_ + "\\HalvoTouchWorks\\" + name, bufferSize);
}

}  // namespace common
