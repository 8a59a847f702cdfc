/*
 * Writes a run's result as JSON text. The small part (outcome, screens, files, registry, logon
 * changes) is built as a document and printed indented; its closing brace is then cut off so that
 * the events can follow as text, one to a line. Events pass a filter by kind and are gathered in
 * blocks, so the whole result is not held in memory while it is written. The parsed form is made
 * by running the same writer into a string stream and reading it back, so both forms come from one
 * piece of code.
 */
#include "tools/touchrig/ResultJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "sim/driver/ByteEscapedUtf8.h"
#include "sim/driver/DriverStateJson.h"

namespace touchrig {

namespace {

using sim::ByteEscapedUtf8;

// Compared exactly with an event's `what`. A kind that is not in this list is left out of the
// result without any notice, so a new kind that belongs there has to be added here.
constexpr std::array<std::string_view, 9> kResultKinds = {
    "dialog", "progress", "prompt",       "prompt_end", "message_box",
    "list",   "start",    "start_failed", "terminate"};

}  // namespace

bool ResultJson::InResult(const sim::Event& event) {
  return std::find(kResultKinds.begin(), kResultKinds.end(), event.what) != kResultKinds.end();
}

void ResultJson::WriteEvent(std::string& out, const sim::Event& e) {
  // Written by hand, with as few calls per field as can be: the fields are few and flat, and
  // the worst case has a hundred thousand events, in an unoptimised build too. A string that
  // needs escaping goes through the library, so that the escaping is the library's, after the
  // rig's own escapes for bytes that are not UTF-8.
  auto raw = [&out](std::string_view text) { out.append(text.data(), text.size()); };
  auto integer = [&out](int64_t value) {
    // The longest int64_t, -9223372036854775808, takes 20 characters. to_chars writes no
    // terminator, so the text's end is taken from the pointer it returns.
    char digits[24];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, end.ptr);
  };
  auto text = [&out](const std::string& value) {
    bool plain = true;
    for (const char* c = value.data(); plain && c != value.data() + value.size(); ++c) {
      // Bytes from 0x80 up fail this test whether char is signed (they are negative, so below
      // 0x20) or unsigned (they are above 0x7E). An empty string stays plain and comes out as two
      // quotes.
      plain = *c >= 0x20 && *c < 0x7F && *c != '"' && *c != '\\';
    }
    if (plain) {
      out += '"';
      out.append(value.data(), value.size());
      out += '"';
    } else {
      out += ByteEscapedUtf8::JsonString(value);
    }
  };
  // Every key but the first comes after a comma; the key texts carry it.
  auto number = [&](std::string_view key, const auto& value) {
    // An absent value leaves its key out altogether; it is not written as null. The other helpers
    // below do the same.
    if (value) {
      raw(key);
      integer(*value);
    }
  };
  auto string = [&](std::string_view key, const std::optional<std::string>& value) {
    if (value) {
      raw(key);
      text(*value);
    }
  };
  auto array = [&](std::string_view key, const auto& value) {
    if (value) {
      raw(key);
      out += nlohmann::json(*value).dump();
    }
  };
  // The time and the kind are written for each event, which is what lets the optional keys after
  // them start with a comma.
  raw("{\"t\":");
  integer(e.t);
  raw(",\"what\":");
  text(e.what);
  number(",\"template\":", e.template_id);
  number(",\"display\":", e.display);
  string(",\"caption\":", e.caption);
  string(",\"text\":", e.text);
  array(",\"visible\":", e.visible);
  number(",\"progress\":", e.progress);
  number(",\"control\":", e.control);
  number(",\"pos\":", e.pos);
  number(",\"result\":", e.result);
  // A point becomes an array of two numbers, so {12, 7} is written as [12,7]. An absent point
  // stays absent, and the key is then left out.
  const auto pair = [](const std::optional<ui::Point>& p) {
    return p ? std::optional(std::array{p->x, p->y}) : std::nullopt;
  };
  array(",\"point\":", pair(e.point));
  array(",\"desktop_point\":", pair(e.desktop_point));
  // A list that is present but empty is still written, as [], and so differs from an absent one.
  if (e.lines) {
    raw(",\"lines\":[");
    for (size_t i = 0; i < e.lines->size(); ++i) {
      if (i > 0) out += ',';
      text((*e.lines)[i]);
    }
    out += ']';
  }
  number(",\"command\":", e.command);
  string(",\"command_line\":", e.command_line);
  string(",\"cwd\":", e.cwd);
  if (e.wait) raw(*e.wait ? ",\"wait\":true" : ",\"wait\":false");
  string(",\"image\":", e.image);
  out += '}';
}

nlohmann::ordered_json ResultJson::DoubleClick(sim::Computer& computer) {
  return {{"width", computer.desktop().DoubleClickWidth()},
          {"height", computer.desktop().DoubleClickHeight()},
          {"time", computer.desktop().DoubleClickTime()}};
}

void ResultJson::Write(std::ostream& out, sim::Computer& computer, const RunOutcome& outcome,
                       const LoadReport& report) {
  nlohmann::ordered_json head = nlohmann::ordered_json::object();
  // The key is there even without an exit code, as null, while "stalled" below appears only when
  // it has a value.
  head["exit_code"] =
      outcome.exit_code ? nlohmann::ordered_json(*outcome.exit_code) : nlohmann::ordered_json();
  head["virtual_ms"] = outcome.virtual_ms;
  if (outcome.stalled) head["stalled"] = *outcome.stalled;
  head["screens"] = sim::DriverStateJson::WriteScreens(computer.driver().Screens());
  for (const auto& [screen, offsets] : report.offsets_kept) {
    // Indexing a non-const JSON array beyond its end would grow it with nulls, so an index without
    // a screen is skipped.
    if (screen >= 0 && static_cast<size_t>(screen) < head["screens"].size()) {
      head["screens"][static_cast<size_t>(screen)]["offsets_kept"] = offsets;
    }
  }
  head["double_click"] = DoubleClick(computer);
  // Paths, names and data as the rig holds them: bytes that are not UTF-8 escaped.
  const auto encode = [](const std::string& bytes) { return ByteEscapedUtf8::Encode(bytes); };
  // Made an array up front: with no files the result then holds [] and not null.
  head["files"] = nlohmann::ordered_json::array();
  for (const std::string& file : computer.files().ListFiles())
    head["files"].push_back(encode(file));
  nlohmann::ordered_json registry = nlohmann::ordered_json::object();
  for (const auto& [path, values] : computer.registry().Keys()) {
    // Paths are held without the hive, which is put back here. The reference is good only until
    // the next key is added, since an ordered_json object keeps its members in a vector.
    nlohmann::ordered_json& key = registry[encode("HKLM\\" + path)];
    key = nlohmann::ordered_json::object();
    for (const auto& [name, value] : values) {
      if (value.type == platform::RegistryType::kDword) {
        // A DWORD is held as decimal text and goes out as a JSON number: "16" becomes 16.
        // std::stoul throws on text that does not start with a number.
        key[encode(name)] = std::stoul(value.data);
      } else {
        key[encode(name)] = encode(value.data);
      }
    }
  }
  head["registry"] = std::move(registry);
  // Both logon keys appear together or not at all; with a logon count but no changes the list is
  // [].
  if (report.logons) {
    head["logons"] = *report.logons;
    nlohmann::ordered_json& changes = head["last_logon_changes"] = nlohmann::ordered_json::array();
    for (const SettingChange& change : report.last_logon_changes) {
      nlohmann::ordered_json entry = nlohmann::ordered_json::object();
      if (change.screen) entry["screen"] = *change.screen;
      entry["field"] = change.field;
      entry["old"] = change.before;
      entry["new"] = change.after;
      changes.push_back(std::move(entry));
    }
  }
  // The small part pretty as a whole; then "events", one event to a line, after its last key.
  std::string text = ByteEscapedUtf8::VisibleEscapes(head.dump(2));
  // The last brace in the text is the head's own. With it and the newline before it gone, the
  // comma lands right after the last value: "{\n  \"a\": 1\n}" is cut to "{\n  \"a\": 1".
  text.erase(text.rfind('}'));
  while (!text.empty() && text.back() == '\n') text.pop_back();
  out << text << ",\n  \"events\": [";
  // Events go out in blocks rather than one stream call each.
  constexpr size_t kBlock = 64 * 1024;
  std::string block;
  // The extra room is for the event that takes the block past its limit; a longer event just makes
  // the string grow.
  block.reserve(kBlock + 1024);
  const char* separator = "\n    ";
  for (const sim::Event& event : computer.events().All()) {
    if (!InResult(event)) continue;
    block += separator;
    WriteEvent(block, event);
    // Changed only after an event was written, so events that are filtered out, even the first
    // ones, leave no stray comma.
    separator = ",\n    ";
    if (block.size() >= kBlock) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  // The rest that did not fill a block.
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out << "\n  ]\n}\n";
}

// Holds the full text and the parsed document at once, so it costs far more memory than Write on a
// long run.
nlohmann::ordered_json ResultJson::Build(sim::Computer& computer, const RunOutcome& outcome,
                                         const LoadReport& report) {
  std::stringstream text;
  Write(text, computer, outcome, report);
  return nlohmann::ordered_json::parse(text);
}

}  // namespace touchrig
