#pragma once

// Reads a resource script and the headers it includes into a ResourceScript. Faults throw
// RcError with the file and line.

#include <filesystem>
#include <string>

#include "tools/rcgen/ResourceScript.h"

namespace rcgen {

class RcReader {
 public:
  static ResourceScript ReadFile(const std::filesystem::path& path);
  // `folder` is where quoted #include names are looked up.
  static ResourceScript ReadText(const std::string& text, const std::string& name,
                                 const std::filesystem::path& folder = {});
};

}  // namespace rcgen
