#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "loader/touch/ConfigFileObserver.h"
#include "platform/Files.h"

namespace touchrig {

// Reads a configuration file with the load's own reader and says where what it reads differs
// from what the file seems to say: unknown keys, lines read for another key or never read,
// values that do not reach the screen as they are written, keys no screen reads, incomplete
// calibration sets, skipped lines. Every message says what Pelmar really reads.
class ConfigLint : private loader::ConfigFileObserver {
 public:
  static constexpr int kClean = 0;
  static constexpr int kWarnings = 1;
  static constexpr int kUnreadable = 2;  // also for bad usage

  // The line a lookup takes for a key, as the load takes it.
  struct Setting {
    size_t line = 0;
    size_t column = 0;
    std::string valueText;
  };
  struct Warning {
    size_t line = 0;
    std::string text;
  };

  ConfigLint(platform::Files& files, const std::string& path);

  bool Opened() const { return opened_; }
  // Every known key the file sets.
  const std::map<std::string, Setting>& Settings() const { return settings_; }
  // In line order.
  const std::vector<Warning>& Warnings() const { return warnings_; }

  // `touchrig lint FILE...`: compiler-style lines and a summary on `out`, errors on `err`.
  static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  void OnLine(size_t number, std::string_view line) override;
  void OnLongLine(size_t number, std::string_view text) override;
  void OnSetting(size_t number, std::string_view key, size_t column,
                 std::string_view valueText) override;

  bool CheckUtf16();
  void CheckLongLine(size_t number, std::string_view text);
  void CheckLine(size_t number, const std::string& line);
  void CheckName(size_t number, std::string_view name);
  void CheckKeysIn(size_t number, const std::string& line, std::string_view name);
  void CheckValue(const std::string& key, const Setting& setting);
  void CheckCalibrationSets();
  void Warn(size_t line, std::string text);

  std::vector<std::string> keys_;
  bool opened_ = false;
  std::map<size_t, std::string> lines_;
  std::map<size_t, std::string> longLines_;  // their text before the line end
  std::map<std::string, Setting> settings_;
  std::vector<Warning> warnings_;
};

}  // namespace touchrig
