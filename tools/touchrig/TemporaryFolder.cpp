/*
 * Creates a uniquely named folder under the host's temporary directory and deletes it recursively
 * on destruction.
 */
#include "tools/touchrig/TemporaryFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace touchrig {

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "touchrig-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::filesystem::filesystem_error("cannot create a temporary folder", pattern,
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // With an error_code, a failed removal is not thrown from the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace touchrig
