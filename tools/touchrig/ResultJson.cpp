#include "tools/touchrig/ResultJson.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "sim/driver/DriverStateJson.h"

namespace touchrig {

namespace {

constexpr std::array<std::string_view, 8> kResultKinds = {
    "dialog", "progress", "prompt", "prompt_end", "message_box", "list", "start", "terminate"};

}  // namespace

bool ResultJson::InResult(const sim::Event& event) {
  return std::find(kResultKinds.begin(), kResultKinds.end(), event.what) != kResultKinds.end();
}

nlohmann::ordered_json ResultJson::EventObject(const sim::Event& e) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  o["t"] = e.t;
  o["what"] = e.what;
  if (e.template_id) o["template"] = *e.template_id;
  if (e.display) o["display"] = *e.display;
  if (e.caption) o["caption"] = *e.caption;
  if (e.text) o["text"] = *e.text;
  if (e.visible) o["visible"] = *e.visible;
  if (e.progress) o["progress"] = *e.progress;
  if (e.control) o["control"] = *e.control;
  if (e.pos) o["pos"] = *e.pos;
  if (e.result) o["result"] = *e.result;
  if (e.point) o["point"] = {e.point->x, e.point->y};
  if (e.lines) o["lines"] = *e.lines;
  if (e.command) o["command"] = *e.command;
  if (e.command_line) o["command_line"] = *e.command_line;
  if (e.cwd) o["cwd"] = *e.cwd;
  if (e.wait) o["wait"] = *e.wait;
  if (e.image) o["image"] = *e.image;
  return o;
}

nlohmann::ordered_json ResultJson::Build(sim::Computer& computer, const RunOutcome& outcome) {
  nlohmann::ordered_json result = nlohmann::ordered_json::object();
  result["exit_code"] =
      outcome.exit_code ? nlohmann::ordered_json(*outcome.exit_code) : nlohmann::ordered_json();
  result["virtual_ms"] = outcome.virtual_ms;
  if (outcome.stalled) result["stalled"] = *outcome.stalled;
  result["screens"] = sim::DriverStateJson::WriteScreens(computer.driver().Screens());
  result["double_click"] = {{"width", computer.desktop().DoubleClickWidth()},
                            {"height", computer.desktop().DoubleClickHeight()},
                            {"time", computer.desktop().DoubleClickTime()}};
  result["files"] = computer.files().ListFiles();
  nlohmann::ordered_json registry = nlohmann::ordered_json::object();
  for (const auto& [path, values] : computer.registry().Keys()) {
    registry["HKLM\\" + path] = values;
  }
  result["registry"] = std::move(registry);
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const sim::Event& event : computer.events().All()) {
    if (InResult(event)) events.push_back(EventObject(event));
  }
  result["events"] = std::move(events);
  return result;
}

}  // namespace touchrig
