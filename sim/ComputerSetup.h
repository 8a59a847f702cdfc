#pragma once

// Everything that describes a simulated computer before it starts.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "sim/DisplaySetup.h"
#include "sim/ProgramSetup.h"
#include "sim/UserStep.h"
#include "sim/driver/DriverSetup.h"

namespace sim {

struct ComputerSetup {
  std::optional<std::string> program_files = "C:\\Program Files";  // nullopt: cannot resolve
  std::string windows_folder = "C:\\Windows";
  std::string argument_text;
  DriverSetup driver;
  int32_t double_click_width = 4;
  int32_t double_click_height = 4;
  uint32_t double_click_time = 500;
  std::map<std::string, std::string> files;  // Windows path -> content
  std::vector<UserStep> user;
  // A host folder that receives a copy of the disk's files; must exist. None: in memory only.
  std::filesystem::path disk_root;
  std::vector<DisplaySetup> displays = {
      DisplaySetup{"\\\\.\\DISPLAY1", {0, 0, 1024, 768}, std::nullopt, 1, 1024, 768, std::nullopt}};
  int64_t time_limit_ms = 48LL * 60 * 60 * 1000;  // virtual time after which the run stalls
  // Keys below HKEY_LOCAL_MACHINE by path ("SOFTWARE\Norvik"), each value by its name.
  std::map<std::string, std::map<std::string, platform::RegistryValue>> registry;
  std::vector<std::string> registry_denied;      // key paths nothing may be written under
  std::map<std::string, ProgramSetup> programs;  // executables by Windows path
  std::vector<std::string> processes;            // running at the start, by executable path
  bool snapshot_fails = false;                   // the process list cannot be read
  std::vector<std::string> search_path;          // folders of the PATH variable
};

}  // namespace sim
