/*
 * Reads one configuration file through the loader's own reader and turns what it reports into
 * warnings tied to line numbers. While the constructor reads, the callbacks just collect the
 * lines, the over-long lines and the setting taken for a key, so no check works on a half-read
 * file. The checks then compare that record with the text line by line, value by value and set by
 * set, and the warnings are put in line order. Main does this for each path it is given and turns
 * the totals into an exit code.
 */
#include "tools/touchrig/ConfigLint.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "loader/touch/ConfigFileReader.h"
#include "loader/touch/ConfigKeys.h"
#include "tools/touchrig/HostConfigFile.h"
#include "tools/touchrig/HostFiles.h"

namespace touchrig {
namespace {

using loader::ConfigFileReader;
using loader::ConfigKeys;

// The DOS end-of-file byte counts as blank: an editor shows nothing of it.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A';
  };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 0x7F have where char is signed.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Levenshtein distance: the fewest single-character insertions, deletions and replacements that
// turn a into b. One row of the table is kept, so memory grows with b alone. Case counts as a
// difference: "rate" and "Rate" are 1 apart.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // diagonal holds the previous row's entry for j - 1, which is gone from row once that column
    // is overwritten; above saves row[j] for the next column in the same way.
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

// CheckValue reads the keys in this list as decimal and the others as hexadecimal.
bool IsCommon(std::string_view key) {
  return std::find(ConfigKeys::kCommon.begin(), ConfigKeys::kCommon.end(), key) !=
         ConfigKeys::kCommon.end();
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A line that sets nothing and looks it: a section heading ("[Calibration]") or a separator
// ("==========", "-----"), trimmed.
bool IsDecoration(std::string_view text) {
  // A bracketed line that holds an '=', such as "[a=b]", is not decoration, because it can still
  // set something.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    return text.find('=') == std::string_view::npos;
  }
  // Text without a letter or digit counts as a separator even when it is made of '='. Empty text
  // counts too.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

ConfigLint::ConfigLint(platform::Files& files, const std::string& path) : keys_(ConfigKeys::All()) {
  ConfigFileReader reader(files, path);
  opened_ = reader.Status == ConfigFileReader::kFound;
  // A file that was not found leaves the warnings empty, as a file without faults does, so a
  // caller asks Opened() before it trusts the list.
  if (!opened_) return;
  // This object observes the reader for the whole read and for the lookup of each key, then
  // detaches; the checks work on the copies in lines_, longLines_ and settings_.
  reader.Observe(this);
  reader.ReadAllLines();
  for (const std::string& key : keys_) reader.FindKey(key);
  reader.Observe(nullptr);

  if (CheckUtf16()) return;
  for (const auto& [number, text] : longLines_) CheckLongLine(number, text);
  for (const auto& [number, line] : lines_) CheckLine(number, line);
  for (const auto& [key, setting] : settings_) CheckValue(key, setting);
  CheckCalibrationSets();
  // The checks ran in groups, not in line order. A stable sort keeps several warnings on one line
  // in the order the checks gave them.
  std::stable_sort(warnings_.begin(), warnings_.end(),
                   [](const Warning& a, const Warning& b) { return a.line < b.line; });
}

// emplace keeps the first text given for a number, so a line reported again changes nothing.
void ConfigLint::OnLine(size_t number, std::string_view line) { lines_.emplace(number, line); }

void ConfigLint::OnLongLine(size_t number, std::string_view text) {
  longLines_.emplace(number, text);
}

// Assignment replaces an earlier setting of the same key, unlike the emplace used for lines.
void ConfigLint::OnSetting(size_t number, std::string_view key, size_t column,
                           std::string_view valueText) {
  settings_[std::string(key)] = Setting{number, column, std::string(valueText)};
}

void ConfigLint::Warn(size_t line, std::string text) {
  warnings_.push_back(Warning{line, std::move(text)});
}

// A UTF-16 file is one warning: every line of it would otherwise be warned of for its zero bytes.
bool ConfigLint::CheckUtf16() {
  // The first line is in longLines_ instead of lines_ when it exceeds the reader's limit. With
  // neither, first stays empty.
  const auto line = lines_.find(1);
  const auto longLine = longLines_.find(1);
  const std::string_view first = line != lines_.end()           ? line->second
                                 : longLine != longLines_.end() ? longLine->second
                                                                : std::string_view();
  const std::string_view order = HostConfigFile::Utf16Order(first);
  if (order.empty()) return false;
  Warn(1, "the file is UTF-16 (" + std::string(order) +
              "): Pelmar reads it as 8-bit text and finds " +
              (settings_.empty() ? std::string("none") : std::to_string(settings_.size())) +
              " of its settings in it; save it as ANSI or UTF-8 text");
  return true;
}

void ConfigLint::CheckLongLine(size_t number, std::string_view text) {
  // front() and back() need text that is not empty, which a line over the length limit is.
  if (text.front() == ';' || IsDecoration(Trim(text))) return;
  // The carriage return of a CRLF counts for the limit, but no editor shows it.
  const bool crlf = text.back() == '\r';
  // With a CRLF the count leaves out the '\r', so a line of exactly kLineLength visible characters
  // is reported with that number "and its carriage return", which explains why it is still too
  // long.
  std::string warning = "line of " + std::to_string(text.size() - (crlf ? 1 : 0)) + " characters" +
                        (crlf ? " and its carriage return" : "") + " is longer than " +
                        std::to_string(ConfigFileReader::kLineLength) +
                        ", the most Pelmar reads: skipped whole";
  std::string held;
  // Keys are sought anywhere in the text, not just before an '='.
  for (const std::string& key : keys_) {
    if (text.find(key) != std::string_view::npos) held += (held.empty() ? "" : ", ") + key;
  }
  if (!held.empty()) warning += ", so it sets nothing for " + held;
  Warn(number, warning);
}

void ConfigLint::CheckLine(size_t number, const std::string& line) {
  if (line.front() == ';') return;
  // The reader reads past blank lines and a byte-order mark and takes every line end alike, as
  // the file looks in an editor, so they are not warned of; a NUL byte no editor shows is.
  if (line.find('\0') != std::string::npos) {
    Warn(number, "holds a NUL byte, which editors do not show; it is read as any other byte");
  }
  const std::string_view text = Trim(line);
  // Decoration is passed over before the search for '=', so "==========" is not taken for a
  // setting with an empty name.
  if (text.empty() || IsDecoration(text)) return;
  if (text.front() == ';') {
    Warn(number, "';' is not the line's first byte: the line is no comment and is read");
  }
  const std::string_view name = Trim(ConfigFileReader::Cut(line).name);
  if (text.find('=') == std::string_view::npos) {
    if (text.front() != ';') Warn(number, "no '=': the line sets nothing");
  } else if (text.front() != ';') {
    CheckName(number, name);
  }
  // Runs even for a line without '=' or with a late ';', because a key found anywhere in the line
  // has to be accounted for.
  CheckKeysIn(number, line, name);
}

void ConfigLint::CheckName(size_t number, std::string_view name) {
  // A name that holds a key is read for it ("Frequency (Hz)"); CheckKeysIn says so.
  for (const std::string& key : keys_) {
    if (name.find(key) != std::string_view::npos) return;
  }
  // A key that differs just in case ends the search at once; otherwise the nearest key is kept,
  // the first one on a tie.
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
  // A suggestion may differ by 2 edits, or by a quarter of the key's length if that is more: 2 for
  // a key of 8 characters, 4 for one of 16.
  if (nearest && distance <= std::max<size_t>(2, nearest->size() / 4)) {
    text += " (did you mean " + *nearest + "?)";
  }
  Warn(number, text);
}

// A key found in the line is in one of three states: its setting came from this line, from an
// earlier line, or neither. The last also covers a key whose setting came from a later line.
void ConfigLint::CheckKeysIn(size_t number, const std::string& line, std::string_view name) {
  for (const std::string& key : keys_) {
    if (line.find(key) == std::string::npos) continue;
    const auto found = settings_.find(key);
    if (found != settings_.end() && found->second.line == number) {
      // Silent when the name is exactly the key; "Frequency (Hz)" read for a key "Frequency" is
      // reported.
      if (key != name) {
        Warn(number, "read for key " + Quoted(key) +
                         ", which occurs in the line: Pelmar takes it as " + key + "=" +
                         std::string(Trim(found->second.valueText)));
      }
      if (!ConfigKeys::Readable(key)) {
        Warn(number, key + " is never read: the size query identifies no screen of its size");
      }
    } else if (found != settings_.end() && found->second.line < number) {
      Warn(number, Quoted(key) + " is set on line " + std::to_string(found->second.line) +
                       ", which wins: this line is never read for it");
    } else {
      Warn(number, "holds " + Quoted(key) + " but no value: passed over");
    }
  }
}

// Compares the number as written with the number the key ends up holding. One value can get
// several warnings, for example for a second '=' and for its range.
void ConfigLint::CheckValue(const std::string& key, const Setting& setting) {
  const bool decimal = IsCommon(key);
  const auto base =
      decimal ? ConfigFileReader::Base::kDecimal : ConfigFileReader::Base::kHexadecimal;
  const std::string_view text = setting.valueText;
  const ConfigFileReader::NumberReading reading = ConfigFileReader::ReadNumber(text, base);
  const ConfigKeys::Field field = ConfigKeys::FieldOf(key);
  // held is the value after the field's width and sign are applied, so the messages quote what
  // takes effect and not merely the digits read.
  const int64_t held = ConfigKeys::Held(field, reading.value);
  const std::string readsAs = ": " + key + " reads as " + std::to_string(held);
  const std::string_view rest = Trim(text.substr(reading.end));
  const std::string shown = Quoted(Trim(text));

  // The reader cut the value text at a second '='; what follows it is not read.
  const std::string& line = lines_.at(setting.line);
  const std::string_view value = *ConfigFileReader::Cut(line).value;
  // value is a view into line, so the pointer difference is its offset there. In "K=5=6" the value
  // is "5", and dropped is what follows that 5.
  const std::string_view dropped = Trim(std::string_view(line).substr(
      static_cast<size_t>(value.data() - line.data()) + value.size()));
  if (!dropped.empty()) {
    Warn(setting.line,
         "the value ends at the second '=': " + Quoted(dropped) + " is not read" + readsAs);
  }

  // "0x1F" under a decimal key reads as the single digit 0 with "x1F" left over. Setting bit 0x20
  // makes 'X' match as well. Returning here avoids a second warning about the same leftover text.
  if (decimal && reading.digits == 1 && reading.value == 0 && !rest.empty() &&
      (rest.front() | 0x20) == 'x') {
    Warn(setting.line, "hexadecimal prefix in " + shown + ", but the key is decimal" + readsAs);
    return;
  }
  if (reading.digits == 0) {
    Warn(setting.line, "no digits in " + shown + readsAs);
    return;
  }
  // Unsigned negation undoes the sign without overflow: "-5" is -5 modulo 2^32, which gives
  // magnitude 5 and written -5. The 64-bit type holds both -2147483648 and 4294967295 exactly.
  const uint32_t magnitude = reading.negative ? 0u - reading.value : reading.value;
  const int64_t written = reading.negative ? -static_cast<int64_t>(magnitude) : magnitude;
  // A hexadecimal number with its top bit set is how a negative one is written in hexadecimal.
  const bool twosComplement = !decimal && !reading.negative;
  // At most one range warning is given. tooLarge comes first because written no longer matches the
  // text once the digits exceed 32 bits.
  if (reading.tooLarge) {
    Warn(setting.line,
         shown + " is too large for 32 bits: it reads as " + std::to_string(reading.value) +
             (held != reading.value ? ", so " + key + " is set to " + std::to_string(held) : ""));
  } else if (held != written && field == ConfigKeys::Field::kLow16Bits) {
    // For example, 70000 in a 16-bit field keeps 70000 - 65536 = 4464.
    Warn(setting.line,
         shown + " does not fit 16 bits: " + key + " takes only " + std::to_string(held));
  } else if (held != written && field == ConfigKeys::Field::kUnsigned) {
    Warn(setting.line, "a '-' in " + shown + ", but " + key + " is unsigned" + readsAs);
  } else if (held != written && !twosComplement) {
    Warn(setting.line, shown + " does not fit a signed 32-bit setting" + readsAs);
  }
  if (!rest.empty()) {
    const auto first = static_cast<unsigned char>(rest.front());
    // "12A" under a decimal key looks like hexadecimal and gets the message about letters; "12 Hz"
    // is plain trailing text, as 'H' is no hexadecimal digit.
    const bool letter = std::isxdigit(first) && !std::isdigit(first);
    Warn(setting.line, (decimal && letter ? "letters in a decimal key: " : "trailing text ") +
                           Quoted(rest) + " is ignored" + readsAs);
  }
}

void ConfigLint::CheckCalibrationSets() {
  for (const std::string& prefix : ConfigKeys::CalibrationPrefixes()) {
    if (!ConfigKeys::Readable(prefix)) continue;  // its lines are warned of one by one
    std::string missing;
    // Zero means that no field of the set has been found, which works because lines are counted
    // from 1.
    size_t first = 0;
    for (std::string_view field : ConfigKeys::kCalibrationFields) {
      const auto found = settings_.find(prefix + std::string(field));
      if (found == settings_.end()) {
        missing += (missing.empty() ? "" : ", ") + prefix + std::string(field);
      } else if (first == 0 || found->second.line < first) {
        first = found->second.line;
      }
    }
    // A set that is complete or wholly absent gets no warning. An incomplete one is reported once,
    // at the earliest line that sets part of it.
    if (first != 0 && !missing.empty()) {
      Warn(first, "calibration for " + prefix + " is incomplete: " + missing +
                      " keep the driver's values");
    }
  }
}

int ConfigLint::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Options are refused before a file is read, so a bad command line prints no partial results.
  for (const std::string& arg : args) {
    if (arg.starts_with("-")) {
      err << "touchrig lint: unknown option " << arg << "\nusage: touchrig lint TOUCHCFG.TXT...\n";
      return kUnreadable;
    }
  }
  if (args.empty()) {
    err << "usage: touchrig lint TOUCHCFG.TXT...\n";
    return kUnreadable;
  }
  HostFiles files;
  size_t warnings = 0;
  size_t unreadable = 0;
  for (const std::string& path : args) {
    const std::string problem = HostConfigFile(path).Problem();
    if (!problem.empty()) {
      err << path << ": error: " << problem << "\n";
      ++unreadable;
      continue;
    }
    const ConfigLint lint(files, path);
    if (!lint.Opened()) {
      err << path << ": error: cannot read the file\n";
      ++unreadable;
      continue;
    }
    for (const Warning& warning : lint.Warnings()) {
      out << path << ":" << warning.line << ": warning: " << warning.text << "\n";
    }
    warnings += lint.Warnings().size();
  }
  out << "touchrig lint: " << args.size() << (args.size() == 1 ? " file, " : " files, ") << warnings
      << (warnings == 1 ? " warning" : " warnings");
  if (unreadable) out << ", " << unreadable << " unreadable";
  out << "\n";
  // An unreadable file outranks warnings: the result is kUnreadable even when the other files were
  // checked and their warnings printed.
  return unreadable ? kUnreadable : warnings ? kWarnings : kClean;
}

}  // namespace touchrig
