// libFuzzer target: arbitrary bytes as the simulated driver kit's state file, read by the same
// StateFile the driver DLLs use. A text it cannot use reads as no state; one it reads must save
// and read back unchanged. The text is read in memory: writing and reading a file for every
// input cost a quarter of the run and tests nothing of the reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "driver/StateFile.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using driver::StateFile;
  // Parse reports a text it cannot use as no state; any exception escaping it is a fault.
  const std::optional<sim::DriverSetup> setup = StateFile::Parse(fuzz::Text(data, size));
  if (!setup) return 0;
  const std::string saved = StateFile::Text(*setup);
  const std::optional<sim::DriverSetup> back = StateFile::Parse(saved);
  fuzz::Check(back.has_value(), "a saved state reads back");
  fuzz::Check(StateFile::Text(*back) == saved, "a saved state reads back unchanged");
  return 0;
}
