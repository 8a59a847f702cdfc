#pragma once

#include <cstdint>
#include <vector>

#include "loader/display/DisplayRecord.h"

namespace loader {

// The display records of one program run, shared by every DisplayTable of that run: building
// any table rebuilds what all the others read.
struct DisplayStore {
  // As many as the last enumeration allocated; only the first `Count` hold displays.
  std::vector<DisplayRecord> Records;
  int32_t Count = 0;
  int32_t FillCursor = 0;  // the next record the enumeration fills
};

}  // namespace loader
