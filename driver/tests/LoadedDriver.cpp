/*
 * Gives each test its own driver state by tying a uniquely named state file to the lifetime of the
 * loaded DLLs. Both constructors write the file, or leave it absent, before Load sets the
 * environment variable and loads the libraries. The destructor goes the other way: it unloads
 * first, then clears the variable and deletes the file.
 */
#include "driver/tests/LoadedDriver.h"

#include <cstdio>
#include <fstream>

namespace driver {

namespace {

constexpr DWORD kPathLimit = 32768;

}  // namespace

LoadedDriver::LoadedDriver(const sim::DriverSetup& setup)
    : state_path_(TemporaryPath("state.json")) {
  StateFile(state_path_).Save(setup);
  Load();
}

LoadedDriver::LoadedDriver(const std::string& state_text, bool write_file)
    : state_path_(TemporaryPath("state.json")) {
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // runs; binary mode keeps line ends unchanged.
  if (write_file) std::ofstream(state_path_, std::ios::binary) << state_text;
  Load();
}

void LoadedDriver::Load() {
  SetEnvironmentVariableA(StateFile::kEnvironmentVariable, state_path_.c_str());
  pubif_ = LoadLibraryA((TestFolder() + "HalvoPubIf.dll").c_str());
  intf_ = LoadLibraryA((TestFolder() + "HalvoIntf.dll").c_str());
}

LoadedDriver::~LoadedDriver() {
  if (pubif_ != nullptr) FreeLibrary(pubif_);
  if (intf_ != nullptr) FreeLibrary(intf_);
  SetEnvironmentVariableA(StateFile::kEnvironmentVariable, nullptr);
  std::remove(state_path_.c_str());
}

FARPROC LoadedDriver::Find(const char* name) const {
  // HalvoPubIf.dll is asked first, so a name exported by both libraries resolves there.
  FARPROC found = pubif_ != nullptr ? GetProcAddress(pubif_, name) : nullptr;
  if (found == nullptr && intf_ != nullptr) found = GetProcAddress(intf_, name);
  return found;
}

std::string LoadedDriver::TestFolder() {
  std::string path(kPathLimit, '\0');
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), kPathLimit);
  path.resize(length);
  // Keeps the trailing separator: "C:\t\a.exe" gives "C:\t\". Without any separator, npos + 1
  // wraps to 0 and the result is empty.
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string LoadedDriver::TemporaryPath(const std::string& name) {
  // The process id separates test programs running at once; the serial separates instances within
  // one program.
  static int serial = 0;
  std::string folder(MAX_PATH + 1, '\0');
  folder.resize(GetTempPathA(MAX_PATH + 1, folder.data()));
  return folder + "halvo-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++serial) + "-" + name;
}

}  // namespace driver
