#pragma once

// Reads a resource script and the headers it includes into a ResourceScript. Faults throw
// RcError with the file and line.

#include <filesystem>
#include <string>

#include "tools/rcgen/RcPreprocessor.h"
#include "tools/rcgen/ResourceScript.h"

namespace rcgen {

class RcReader {
 public:
  static ResourceScript ReadFile(const std::filesystem::path& path);
  // `folder` is where quoted #include names are looked up; `read` reads them.
  static ResourceScript ReadText(const std::string& text, const std::string& name,
                                 const std::filesystem::path& folder = {},
                                 RcPreprocessor::FileReader read = RcPreprocessor::ReadFromDisk);
};

}  // namespace rcgen
