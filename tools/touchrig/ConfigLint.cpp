#include "tools/touchrig/ConfigLint.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "loader/touch/ConfigFileReader.h"
#include "loader/touch/ConfigKeys.h"
#include "tools/touchrig/HostFiles.h"

namespace touchrig {
namespace {

using loader::ConfigFileReader;
using loader::ConfigKeys;

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsCommon(std::string_view key) {
  return std::find(ConfigKeys::kCommon.begin(), ConfigKeys::kCommon.end(), key) !=
         ConfigKeys::kCommon.end();
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

ConfigLint::ConfigLint(platform::Files& files, const std::string& path) : keys_(ConfigKeys::All()) {
  ConfigFileReader reader(files, path);
  opened_ = reader.Status == ConfigFileReader::kFound;
  if (!opened_) return;
  reader.Observe(this);
  reader.ReadAllLines();
  for (const std::string& key : keys_) reader.FindKey(key);
  reader.Observe(nullptr);

  for (const auto& [number, length] : longLines_) {
    Warn(number, "line of " + std::to_string(length) + " characters is longer than " +
                     std::to_string(ConfigFileReader::kLineLength) + ": skipped whole");
  }
  for (const auto& [number, line] : lines_) CheckLine(number, line);
  for (const auto& [key, setting] : settings_) CheckValue(key, setting);
  CheckCalibrationSets();
  std::stable_sort(warnings_.begin(), warnings_.end(),
                   [](const Warning& a, const Warning& b) { return a.line < b.line; });
}

void ConfigLint::OnLine(size_t number, std::string_view line) { lines_.emplace(number, line); }

void ConfigLint::OnLongLine(size_t number, size_t length) { longLines_.emplace(number, length); }

void ConfigLint::OnSetting(size_t number, std::string_view key, size_t column,
                           std::string_view valueText) {
  settings_[std::string(key)] = Setting{number, column, std::string(valueText)};
}

void ConfigLint::Warn(size_t line, std::string text) {
  warnings_.push_back(Warning{line, std::move(text)});
}

void ConfigLint::CheckLine(size_t number, const std::string& line) {
  if (line.front() == ';') return;
  // The reader reads past blank lines and a byte-order mark and takes every line end alike, as
  // the file looks in an editor, so they are not warned of; a NUL byte no editor shows is.
  if (line.find('\0') != std::string::npos) {
    Warn(number, "holds a NUL byte, which editors do not show; it is read as any other byte");
  }
  const std::string_view text = Trim(line);
  if (text.empty()) return;
  if (text.front() == ';') {
    Warn(number, "';' is not the line's first byte: the line is no comment and is read");
  }
  const size_t equals = text.find('=');
  const std::string_view name = Trim(text.substr(0, equals));
  if (equals == std::string_view::npos) {
    if (text.front() != ';') Warn(number, "no '=': the line sets nothing");
  } else if (text.front() != ';') {
    CheckName(number, name);
  }
  CheckKeysIn(number, line, name);
}

void ConfigLint::CheckName(size_t number, std::string_view name) {
  if (std::find(keys_.begin(), keys_.end(), name) != keys_.end()) return;
  const std::string lower = Lower(name);
  const std::string* nearest = nullptr;
  size_t distance = 0;
  for (const std::string& key : keys_) {
    if (Lower(key) == lower) {
      Warn(number, Quoted(name) + " is in the wrong case: keys match only as written (" +
                       Quoted(key) + ")");
      return;
    }
    const size_t d = EditDistance(name, key);
    if (!nearest || d < distance) {
      nearest = &key;
      distance = d;
    }
  }
  std::string text = "unknown key " + Quoted(name);
  if (nearest && distance <= std::max<size_t>(2, nearest->size() / 4)) {
    text += " (did you mean " + *nearest + "?)";
  }
  Warn(number, text);
}

void ConfigLint::CheckKeysIn(size_t number, const std::string& line, std::string_view name) {
  for (const std::string& key : keys_) {
    if (line.find(key) == std::string::npos) continue;
    const auto found = settings_.find(key);
    if (found != settings_.end() && found->second.line == number) {
      if (key != name) Warn(number, "read for key " + Quoted(key) + ", which occurs in the line");
    } else if (found != settings_.end() && found->second.line < number) {
      Warn(number, Quoted(key) + " is set on line " + std::to_string(found->second.line) +
                       ", which wins: this line is never read for it");
    } else {
      Warn(number, "holds " + Quoted(key) + " but no value: passed over");
    }
  }
}

void ConfigLint::CheckValue(const std::string& key, const Setting& setting) {
  const bool decimal = IsCommon(key);
  const auto base =
      decimal ? ConfigFileReader::Base::kDecimal : ConfigFileReader::Base::kHexadecimal;
  const std::string_view text = setting.valueText;
  const ConfigFileReader::NumberReading reading = ConfigFileReader::ReadNumber(text, base);
  const std::string readsAs = ": " + key + " reads as " + std::to_string(reading.value);
  const std::string_view rest = Trim(text.substr(reading.end));
  const std::string shown = Quoted(Trim(text));
  if (decimal && reading.digits == 1 && reading.value == 0 && !rest.empty() &&
      (rest.front() | 0x20) == 'x') {
    Warn(setting.line, "hexadecimal prefix in " + shown + ", but the key is decimal" + readsAs);
    return;
  }
  if (reading.digits == 0) {
    Warn(setting.line, "no digits in " + shown + readsAs);
    return;
  }
  if (reading.sign) Warn(setting.line, "a sign in " + shown + readsAs);
  if (reading.tooLarge) Warn(setting.line, shown + " is too large for 32 bits" + readsAs);
  if (!rest.empty()) {
    const bool hexDigit = std::isxdigit(static_cast<unsigned char>(rest.front())) != 0;
    Warn(setting.line, (decimal && hexDigit ? "letters in a decimal key: " : "trailing text ") +
                           Quoted(rest) + " is ignored" + readsAs);
  }
  if (key == ConfigKeys::kTouchMode && reading.value > 0xFFFF) {
    Warn(setting.line, shown + " is above 16 bits: Touch Mode takes only " +
                           std::to_string(reading.value & 0xFFFF));
  }
}

void ConfigLint::CheckCalibrationSets() {
  for (const std::string& prefix : ConfigKeys::CalibrationPrefixes()) {
    std::string missing;
    size_t first = 0;
    for (std::string_view field : ConfigKeys::kCalibrationFields) {
      const auto found = settings_.find(prefix + std::string(field));
      if (found == settings_.end()) {
        missing += (missing.empty() ? "" : ", ") + prefix + std::string(field);
      } else if (first == 0 || found->second.line < first) {
        first = found->second.line;
      }
    }
    if (first != 0 && !missing.empty()) {
      Warn(first, "calibration for " + prefix + " is incomplete: " + missing +
                      " keep the driver's values");
    }
  }
}

int ConfigLint::Main(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
  HostFiles files;
  size_t warnings = 0;
  bool unreadable = false;
  for (const std::string& path : paths) {
    const ConfigLint lint(files, path);
    if (!lint.Opened()) {
      err << path << ": error: cannot read the file\n";
      unreadable = true;
      continue;
    }
    for (const Warning& warning : lint.Warnings()) {
      out << path << ":" << warning.line << ": warning: " << warning.text << "\n";
    }
    warnings += lint.Warnings().size();
  }
  out << "touchrig lint: " << paths.size() << (paths.size() == 1 ? " file, " : " files, ")
      << warnings << (warnings == 1 ? " warning" : " warnings")
      << (unreadable ? ", some unreadable" : "") << "\n";
  return unreadable ? kUnreadable : warnings ? kWarnings : kClean;
}

}  // namespace touchrig
