#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/driver/DriverSetup.h"

namespace driver {

// The simulated driver's state on disk: the same JSON as a rig's "driver" object. The driver
// DLLs read it on their first call and write it back after every set; a test kit prepares it
// before a run and reads it afterwards.
class StateFile {
 public:
  static constexpr const char* kEnvironmentVariable = "HALVO_DRIVER_STATE";
  static constexpr const char* kDefaultName = "HalvoDriverState.json";

  explicit StateFile(std::string path) : path_(std::move(path)) {}

  // The file's text, apart from the file: what Load reads and what Save writes.
  static std::optional<sim::DriverSetup> Parse(std::string_view text);
  static std::string Text(const sim::DriverSetup& setup);

  const std::string& path() const { return path_; }
  // Nothing when the file is missing, unreadable or not a valid driver state.
  std::optional<sim::DriverSetup> Load() const;
  // Replaces the file as a whole, so a reader sees the old state or the new one. False when it
  // could not be written.
  bool Save(const sim::DriverSetup& setup) const;

 private:
  std::string path_;
};

}  // namespace driver
