/*
 * Reads a host file through a binary stream; Read returns the bytes it got, 0 at the end.
 */
#include "sim/SimInputFile.h"

#include <limits>

namespace sim {

size_t SimInputFile::Read(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0 || !stream_) return 0;
  const auto limited = static_cast<std::streamsize>(
      std::min<size_t>(size, static_cast<size_t>(std::numeric_limits<std::streamsize>::max())));
  stream_.read(buffer, limited);
  return static_cast<size_t>(stream_.gcount());
}

bool SimInputFile::Rewind() {
  // A read past the end sets the fail bit, with which seekg would fail.
  stream_.clear();
  stream_.seekg(0);
  return static_cast<bool>(stream_);
}

}  // namespace sim
