#include "tools/touchrig/ResultJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "sim/driver/DriverStateJson.h"

namespace touchrig {

namespace {

constexpr std::array<std::string_view, 9> kResultKinds = {
    "dialog", "progress", "prompt",       "prompt_end", "message_box",
    "list",   "start",    "start_failed", "terminate"};

}  // namespace

bool ResultJson::InResult(const sim::Event& event) {
  return std::find(kResultKinds.begin(), kResultKinds.end(), event.what) != kResultKinds.end();
}

void ResultJson::WriteEvent(std::string& line, const sim::Event& e) {
  // Written by hand: the fields are few and flat, and the worst case has some hundred thousand
  // events. A string that needs escaping goes through the library, so that the escaping (and the
  // refusal of text that is not UTF-8) is the library's.
  line = "{";
  const char* separator = "";
  auto key = [&](const char* name) {
    line += separator;
    line += '"';
    line += name;
    line += "\":";
    separator = ",";
  };
  auto integer = [&](int64_t value) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
    line.append(digits, end.ptr);
  };
  auto text = [&](const std::string& value) {
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
      return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (plain) {
      line += '"';
      line += value;
      line += '"';
    } else {
      line += nlohmann::json(value).dump();
    }
  };
  key("t");
  integer(e.t);
  key("what");
  text(e.what);
  auto number = [&](const char* name, const auto& value) {
    if (value) {
      key(name);
      integer(*value);
    }
  };
  auto string = [&](const char* name, const std::optional<std::string>& value) {
    if (value) {
      key(name);
      text(*value);
    }
  };
  auto array = [&](const char* name, const auto& value) {
    if (value) {
      key(name);
      line += nlohmann::json(*value).dump();
    }
  };
  number("template", e.template_id);
  number("display", e.display);
  string("caption", e.caption);
  string("text", e.text);
  array("visible", e.visible);
  number("progress", e.progress);
  number("control", e.control);
  number("pos", e.pos);
  number("result", e.result);
  array("point", e.point ? std::optional(std::array{e.point->x, e.point->y}) : std::nullopt);
  array("lines", e.lines);
  number("command", e.command);
  string("command_line", e.command_line);
  string("cwd", e.cwd);
  if (e.wait) {
    key("wait");
    line += *e.wait ? "true" : "false";
  }
  string("image", e.image);
  line += "}";
}

void ResultJson::Write(std::ostream& out, sim::Computer& computer, const RunOutcome& outcome) {
  nlohmann::ordered_json head = nlohmann::ordered_json::object();
  head["exit_code"] =
      outcome.exit_code ? nlohmann::ordered_json(*outcome.exit_code) : nlohmann::ordered_json();
  head["virtual_ms"] = outcome.virtual_ms;
  if (outcome.stalled) head["stalled"] = *outcome.stalled;
  head["screens"] = sim::DriverStateJson::WriteScreens(computer.driver().Screens());
  head["double_click"] = {{"width", computer.desktop().DoubleClickWidth()},
                          {"height", computer.desktop().DoubleClickHeight()},
                          {"time", computer.desktop().DoubleClickTime()}};
  head["files"] = computer.files().ListFiles();
  nlohmann::ordered_json registry = nlohmann::ordered_json::object();
  for (const auto& [path, values] : computer.registry().Keys()) {
    registry["HKLM\\" + path] = values;
  }
  head["registry"] = std::move(registry);
  // The small part pretty as a whole; then "events", one event to a line, after its last key.
  std::string text = head.dump(2);
  text.erase(text.rfind('}'));
  while (!text.empty() && text.back() == '\n') text.pop_back();
  out << text << ",\n  \"events\": [";
  const char* separator = "\n    ";
  std::string line;
  for (const sim::Event& event : computer.events().All()) {
    if (!InResult(event)) continue;
    WriteEvent(line, event);
    out << separator << line;
    separator = ",\n    ";
  }
  out << "\n  ]\n}\n";
}

nlohmann::ordered_json ResultJson::Build(sim::Computer& computer, const RunOutcome& outcome) {
  std::stringstream text;
  Write(text, computer, outcome);
  return nlohmann::ordered_json::parse(text);
}

}  // namespace touchrig
