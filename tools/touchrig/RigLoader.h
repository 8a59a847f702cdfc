#pragma once

#include <set>
#include <string>

#include "sim/driver/RigValue.h"
#include "tools/touchrig/Rig.h"

namespace touchrig {

// Reads a rig file and checks all of it before anything runs: types, the ranges of the fields,
// and every key, since a misspelt key would silently fall back to a default. Keys starting with
// "_" are comments at every level. What the rig allows but a run cannot do as the rig means it
// is kept in Rig::warnings. A fault throws sim::RigError with the JSON path ("" for the whole
// document) and why. Every string and key is decoded from sim::ByteEscapedUtf8 first, so the
// simulated computer holds the site's bytes.
class RigLoader {
 public:
  static Rig FromFile(const std::string& file);
  static Rig FromText(const std::string& text);
  static Rig FromJson(const nlohmann::json& json);

 private:
  // `value` (at JSON pointer `path`) with its strings and keys decoded.
  static nlohmann::json Decoded(const nlohmann::json& value, const std::string& path);
  static void ReadDisplays(const sim::RigValue& displays, Rig& rig);
  static void ReadDoubleClick(const sim::RigValue& double_click, Rig& rig);
  static void ReadFiles(const sim::RigValue& files, Rig& rig);
  static void ReadRegistry(const sim::RigValue& registry, Rig& rig);
  static void ReadPrograms(const sim::RigValue& programs, Rig& rig);
  static void ReadProcesses(const sim::RigValue& processes, Rig& rig);
  // A registry key path "HKLM\..."; ReadKeyPath gives it without "HKLM\".
  static void CheckKeyPath(const std::string& path, const sim::RigValue& where);
  static std::string ReadKeyPath(const sim::RigValue& value);
  static sim::UserStep ReadUserStep(const sim::RigValue& entry, const Rig& rig);
  static void ReadTouch(const sim::RigValue& touch, const Rig& rig, sim::UserStep& step);
  static void CheckMountedOn(const sim::RigValue& driver, const Rig& rig);
  static ui::Rect ReadRect(const sim::RigValue& rect);
  static void WarnBeyondMouseRange(const sim::RigValue& display, const ui::Rect& rect, Rig& rig);
  // An absolute Windows path ("C:\...") with no character Windows refuses, as the full path
  // Windows makes of it.
  static std::string ReadWindowsPath(const sim::RigValue& value);
  static std::string FullWindowsPath(const std::string& path, const sim::RigValue& where);
  static void CheckWindowsPath(const std::string& path, const sim::RigValue& where);
  // A key of "files" or "programs" as FullWindowsPath; refused when an earlier key of `seen`
  // names the same path.
  static std::string ReadPathKey(const std::string& path, const sim::RigValue& where,
                                 std::set<std::string>& seen);
};

}  // namespace touchrig
