// libFuzzer target: arbitrary bytes as the simulated driver kit's state file, read by the same
// StateFile the driver DLLs use. A file it cannot use reads as no state; one it reads must save
// and read back unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "driver/StateFile.h"
#include "sim/driver/DriverStateJson.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Check;

// A folder of this process's own for the state files, removed when it ends. In memory where the
// machine offers it: the files are written for every input.
class StateFolder {
 public:
  StateFolder() {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(memory, error)
                                           ? memory
                                           : std::filesystem::temp_directory_path();
    std::string pattern = base / "driver-state-fuzz-XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr, "a folder for the state files");
    path_ = pattern;
  }
  ~StateFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Check(static_cast<bool>(out), "the input is written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const StateFolder folder;
  static const driver::StateFile input(folder.File("input.json"));
  static const driver::StateFile saved(folder.File("saved.json"));
  WriteFile(input.path(), data, size);
  // Load reports a file it cannot use as no state; any exception escaping it is a fault.
  const std::optional<sim::DriverSetup> setup = input.Load();
  if (!setup) return 0;
  Check(saved.Save(*setup), "the state saves");
  const std::optional<sim::DriverSetup> back = saved.Load();
  Check(back.has_value(), "a saved state reads back");
  Check(sim::DriverStateJson::Write(*back) == sim::DriverStateJson::Write(*setup),
        "a saved state reads back unchanged");
  return 0;
}
