#pragma once

// Writes a ResourceScript as a C++ source defining `const sim::ResourceTable& <function>()`.

#include <string>

#include "tools/rcgen/ResourceScript.h"

namespace rcgen {

class CppWriter {
 public:
  static std::string Write(const ResourceScript& script, const std::string& source,
                           const std::string& function, const std::string& header);
  static std::string Literal(const std::string& text);
};

}  // namespace rcgen
