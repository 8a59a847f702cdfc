#include <windows.h>

#include <string>

#include "driver/StateFile.h"
#include "driver/StateLocation.h"

namespace driver {

namespace {

// Long enough for any path Windows gives a module; a longer one is truncated and then simply
// names no state file.
constexpr DWORD kPathLimit = 32768;

// Any address inside this DLL names the DLL, not the program that loaded it.
const char kInThisModule = 0;

std::string EnvironmentValue(const char* name) {
  std::string value(kPathLimit, '\0');
  const DWORD length = GetEnvironmentVariableA(name, value.data(), kPathLimit);
  if (length == 0 || length >= kPathLimit) return {};
  value.resize(length);
  return value;
}

std::string ThisModuleFolder() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          &kInThisModule, &module)) {
    return {};
  }
  std::string path(kPathLimit, '\0');
  const DWORD length = GetModuleFileNameA(module, path.data(), kPathLimit);
  if (length == 0 || length >= kPathLimit) return {};
  path.resize(length);
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string StateLocation::Resolve() {
  std::string named = EnvironmentValue(StateFile::kEnvironmentVariable);
  if (!named.empty()) return named;
  return ThisModuleFolder() + StateFile::kDefaultName;
}

}  // namespace driver
