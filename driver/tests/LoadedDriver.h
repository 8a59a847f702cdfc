#pragma once

#include <windows.h>

#include <string>

#include "driver/HalvoApi.h"
#include "driver/StateFile.h"
#include "sim/driver/DriverSetup.h"

namespace driver {

// The two driver DLLs loaded from the test's folder for one test, on a state file of the
// test's own; unloading them at the end lets the next test start from a fresh state.
class LoadedDriver {
 public:
  // The state file holds `setup`.
  explicit LoadedDriver(const sim::DriverSetup& setup);
  // The state file holds `state_text` as it is, or, without `write_file`, does not exist.
  LoadedDriver(const std::string& state_text, bool write_file);
  ~LoadedDriver();
  LoadedDriver(const LoadedDriver&) = delete;
  LoadedDriver& operator=(const LoadedDriver&) = delete;

  bool loaded() const { return pubif_ != nullptr && intf_ != nullptr; }
  const std::string& state_path() const { return state_path_; }
  StateFile state() const { return StateFile(state_path_); }
  // The exported function of either DLL, or null.
  FARPROC Find(const char* name) const;
  template <typename Function>
  Function* Get(const char* name) const {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(Find(name)));
  }

  static std::string TestFolder();
  static std::string TemporaryPath(const std::string& name);

 private:
  void Load();

  std::string state_path_;
  HMODULE pubif_ = nullptr;
  HMODULE intf_ = nullptr;
};

}  // namespace driver
