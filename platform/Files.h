#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to `size` bytes from the current position; 0 at the end or on an error.
  virtual size_t Read(char* buffer, size_t size) = 0;
  // Back to the first byte; false when the file cannot be repositioned.
  virtual bool Rewind() = 0;
};

// Files by Windows path ("C:\Program Files\...").
class Files {
 public:
  virtual ~Files() = default;
  // Opens an existing file for reading, sharing it with readers and writers. Null when the path
  // names no readable file (missing, a folder, locked).
  virtual std::unique_ptr<InputFile> OpenForReading(const std::string& path) = 0;
  // Creates the file empty, truncating it when it exists. False when it cannot be created.
  virtual bool CreateEmpty(const std::string& path) = 0;
  // False when there was nothing to remove or it could not be removed.
  virtual bool Remove(const std::string& path) = 0;
};

}  // namespace platform
