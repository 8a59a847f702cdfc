#pragma once

#include <cstddef>

#include "platform/Files.h"

namespace platform {

// An open file handle, closed with the object.
class Win32InputFile : public InputFile {
 public:
  // Takes ownership of a valid handle.
  explicit Win32InputFile(void* handle) : handle_(handle) {}
  ~Win32InputFile() override;
  Win32InputFile(const Win32InputFile&) = delete;
  Win32InputFile& operator=(const Win32InputFile&) = delete;

  size_t Read(char* buffer, size_t size) override;
  bool Rewind() override;

 private:
  void* handle_;
};

}  // namespace platform
