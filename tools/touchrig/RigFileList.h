#pragma once

#include <string>
#include <vector>

namespace touchrig {

// The rig files a command runs on, all known before the first runs: each file named, and the
// `.json` files of each folder named, in name order. A path that names nothing, cannot be
// looked at (a loop of links) or is a folder without rigs makes the list unusable; a folder's
// file that is `avoid` (the command's own result file) is left out.
class RigFileList {
 public:
  RigFileList(const std::vector<std::string>& given, const std::string& avoid);

  const std::vector<std::string>& Files() const { return files_; }
  // "<path>: <why>" for the first path that cannot be used; empty when every one can.
  const std::string& Problem() const { return problem_; }

  // Whether a file is one that touchrig writes as a result (of a run, a preview or a report): such
  // files land among rigs, and are no rigs.
  static bool IsResultFile(const std::string& path);

 private:
  void AddFolder(const std::string& folder, const std::string& avoid);

  std::vector<std::string> files_;
  std::string problem_;
};

}  // namespace touchrig
