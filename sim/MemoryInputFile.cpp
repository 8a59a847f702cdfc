/*
 * Serves reads by copying from shared content at a position that advances with each read.
 */
#include "sim/MemoryInputFile.h"

#include <algorithm>

namespace sim {

size_t MemoryInputFile::Read(char* buffer, size_t size) {
  // If the content became shorter than the position, the unsigned subtraction below would wrap
  // without this test.
  if (buffer == nullptr || position_ >= content_->size()) return 0;
  const size_t n = std::min(size, content_->size() - position_);
  content_->copy(buffer, n, position_);
  position_ += n;
  return n;
}

bool MemoryInputFile::Rewind() {
  position_ = 0;
  return true;
}

}  // namespace sim
