/*
 * Turns a rig's JSON into a checked Rig, or throws an error that names the place in the JSON. The
 * text is parsed, its escaped bytes are decoded throughout, unknown top-level keys are refused,
 * and then one reader per section fills the rig. The order of the sections matters: screens are
 * checked against the displays, and the user's touches against the screens, so displays come
 * before the driver and the driver before the user. What is usable but will not fully work is
 * added to the rig's warnings instead of failing. The checks rely on Fail not returning.
 */
#include "tools/touchrig/RigLoader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string_view>

#include "common/TextCase.h"
#include "platform/Monitors.h"
#include "platform/windows/WindowsPath.h"
#include "sim/driver/ByteEscapedUtf8.h"
#include "sim/driver/DriverStateJson.h"
#include "sim/driver/DuplicateKeyCheck.h"
#include "sim/driver/RigError.h"

namespace touchrig {

namespace {

using sim::ByteEscapedUtf8;
using sim::RigError;
using sim::RigValue;

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();
// Resource and control ids are 16-bit.
constexpr int64_t kIdMax = 0xFFFF;

// A new section needs its name here as well as a reader in FromJson; without the name, a rig that
// uses it is refused as having an unknown key.
constexpr std::array<std::string_view, 15> kTopLevelKeys = {
    "program_files", "windows_folder", "displays",       "driver",          "double_click",
    "files",         "registry",       "programs",       "module",          "cwd",
    "path",          "processes",      "snapshot_fails", "registry_denied", "user"};

std::string KnownList(std::span<const std::string_view> known) {
  std::string list;
  // The comma goes before each name but the first: "a" and "b" give "a, b".
  for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
  return list;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string WithoutExceptionTag(const std::string& message) {
  // The tag ends at the first "] ", and both characters are dropped with it. A message without a
  // tag comes back whole.
  const size_t end = message.find("] ");
  return end == std::string::npos ? message : message.substr(end + 2);
}

}  // namespace

Rig RigLoader::FromFile(const std::string& file) {
  std::error_code error;
  // A folder fails here as well, before a stream is opened on it, which some platforms allow. The
  // error argument keeps the test itself from throwing.
  if (!std::filesystem::is_regular_file(file, error)) {
    throw RigError("", "cannot read the file: no such file");
  }
  // Binary mode keeps line ends as they are, so the byte offset in a parse error fits the file on
  // disk.
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed without reaching its end. Without
  // this test it would pass as empty text and be reported as invalid JSON.
  if (!in && !in.eof()) throw RigError("", "cannot read the file");
  return FromText(text);
}

Rig RigLoader::FromText(const std::string& text) {
  nlohmann::json json;
  try {
    // Left to itself the parser accepts a key given twice and keeps one of the values. The
    // callback sees the keys while they are parsed, when a repeat can still be noticed.
    json = nlohmann::json::parse(text, sim::DuplicateKeyCheck());
  } catch (const nlohmann::json::parse_error& error) {
    // nlohmann counts the offending byte from 1.
    const size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    throw RigError("", "invalid JSON at byte offset " + std::to_string(offset) + ": " +
                           WithoutExceptionTag(error.what()));
  } catch (const nlohmann::json::exception& error) {
    // A number beyond a double ("1e400") is well-formed text the parser still cannot hold.
    throw RigError("", "invalid JSON: " + WithoutExceptionTag(error.what()));
  }
  return FromJson(json);
}

// Rebuilds the value with each string and each key decoded, going down through arrays and objects;
// numbers, booleans and null are returned as they are. The path serves only to say where an error
// is.
nlohmann::json RigLoader::Decoded(const nlohmann::json& value, const std::string& path) {
  if (value.is_string()) return ByteEscapedUtf8::Decode(value.get_ref<const std::string&>());
  if (value.is_array()) {
    // Made an array explicitly so that an empty one stays [] and does not turn into null; the
    // object below is made the same way.
    nlohmann::json items = nlohmann::json::array();
    for (size_t i = 0; i < value.size(); ++i) {
      items.push_back(Decoded(value[i], path + "/" + std::to_string(i)));
    }
    return items;
  }
  if (!value.is_object()) return value;
  nlohmann::json members = nlohmann::json::object();
  for (const auto& [key, item] : value.items()) {
    const std::string child = RigValue::Child(path, key);
    // emplace does not replace a member that is there already, it reports it. The check made
    // during parsing compared the keys before decoding, so keys that become equal only now have to
    // be caught here.
    const auto [at, added] = members.emplace(ByteEscapedUtf8::Decode(key), Decoded(item, child));
    // Two spellings of the same bytes ("\u00e9" and "\uf7c3\uf7a9") are one key given twice.
    if (!added) {
      throw RigError(child, "key \"" + key + "\" given twice in one object (as escaped bytes)");
    }
  }
  return members;
}

Rig RigLoader::FromJson(const nlohmann::json& json) {
  // The site's bytes, before anything reads the rig.
  const nlohmann::json decoded = Decoded(json, "");
  const RigValue root(decoded, "");
  root.ExpectObject();
  // A misspelled section name is an error, since ignoring it would run the rig without that
  // section.
  for (const auto& [key, value] : root.Members()) {
    bool known = false;
    for (std::string_view k : kTopLevelKeys) known = known || k == key;
    if (!known) {
      value.Fail("unknown key \"" + key + "\" (known: " + KnownList(kTopLevelKeys) +
                 "; keys starting with _ are comments)");
    }
  }

  Rig rig;
  sim::ComputerSetup& c = rig.computer;
  // Three cases: without the key the setup's own value stands, null means there is no such folder,
  // and a string sets it.
  if (auto v = root.Find("program_files")) {
    c.program_files = v->IsNull() ? std::nullopt : std::optional(ReadWindowsPath(*v));
  }
  if (auto v = root.Find("windows_folder")) c.windows_folder = ReadWindowsPath(*v);
  if (auto v = root.Find("displays")) ReadDisplays(*v, rig);
  if (auto v = root.Find("driver")) {
    c.driver = sim::DriverStateJson::Read(*v);
    // Needs the displays to be read already. Without a "displays" key, the ones the setup starts
    // with are counted.
    CheckMountedOn(*v, rig);
  }
  if (auto v = root.Find("double_click")) ReadDoubleClick(*v, rig);
  if (auto v = root.Find("files")) ReadFiles(*v, rig);
  if (auto v = root.Find("registry")) ReadRegistry(*v, rig);
  if (auto v = root.Find("programs")) ReadPrograms(*v, rig);
  if (auto v = root.Find("module")) rig.module = ReadWindowsPath(*v);
  if (auto v = root.Find("cwd")) rig.cwd = ReadWindowsPath(*v);
  if (auto v = root.Find("path")) {
    for (const RigValue& folder : v->Items()) rig.search_path.push_back(ReadWindowsPath(folder));
    // The same list is kept in both places, in the order given.
    c.search_path = rig.search_path;
  }
  if (auto v = root.Find("processes")) ReadProcesses(*v, rig);
  if (auto v = root.Find("snapshot_fails")) c.snapshot_fails = v->Bool();
  if (auto v = root.Find("registry_denied")) {
    for (const RigValue& key : v->Items()) c.registry_denied.push_back(ReadKeyPath(key));
  }
  if (auto v = root.Find("user")) {
    // Read after the driver, because a touch names a screen by its index there.
    for (const RigValue& entry : v->Items()) c.user.push_back(ReadUserStep(entry, rig));
  }
  return rig;
}

void RigLoader::ReadDisplays(const RigValue& displays, Rig& rig) {
  // No display at all is a computer whose enumeration finds no monitor.
  std::vector<RigValue> items = displays.Items();
  // The given list replaces whatever displays the setup started with; it does not add to them.
  rig.computer.displays.clear();
  for (const RigValue& item : items) {
    item.ExpectKeys({"device", "rect", "flags", "mode", "work", "dpi"});
    sim::DisplaySetup d;
    d.device = item.At("device").String();
    if (d.device.empty()) item.At("device").Fail("empty device name");
    // Counts the bytes of the decoded name. A name of exactly the platform's length is accepted.
    if (d.device.size() > platform::MonitorInfo::kDeviceNameLength) {
      item.At("device").Fail("longer than the platform's " +
                             std::to_string(platform::MonitorInfo::kDeviceNameLength) +
                             " characters");
    }
    d.rect = ReadRect(item.At("rect"));
    WarnBeyondMouseRange(item, d.rect, rig);
    if (auto work = item.Find("work")) d.work = ReadRect(*work);
    if (auto flags = item.Find("flags"))
      d.flags = static_cast<uint32_t>(flags->IntIn(0, kUint32Max));
    if (auto mode = item.Find("mode")) {
      std::vector<RigValue> wh = mode->Items(2);
      d.mode_width = static_cast<int32_t>(wh[0].IntIn(1, kInt32Max));
      d.mode_height = static_cast<int32_t>(wh[1].IntIn(1, kInt32Max));
    } else {
      // Without a mode, the display runs at the size of its rectangle: [-1920, 0, 0, 1080] gives
      // 1920 by 1080. The subtraction cannot overflow, as ReadRect has refused sizes beyond 32
      // bits.
      d.mode_width = d.rect.right - d.rect.left;
      d.mode_height = d.rect.bottom - d.rect.top;
    }
    if (auto dpi = item.Find("dpi")) d.dpi = static_cast<uint32_t>(dpi->IntIn(1, kUint32Max));
    rig.computer.displays.push_back(d);
  }
}

ui::Rect RigLoader::ReadRect(const RigValue& rect) {
  std::vector<RigValue> edges = rect.Items(4);
  const ui::Rect r{edges[0].Int<int32_t>(), edges[1].Int<int32_t>(), edges[2].Int<int32_t>(),
                   edges[3].Int<int32_t>()};
  // Widened before subtracting, because two valid edges can lie further apart than 32 bits hold:
  // from -2147483648 to 2147483647 is 4294967295.
  const int64_t width = static_cast<int64_t>(r.right) - r.left;
  const int64_t height = static_cast<int64_t>(r.bottom) - r.top;
  if (width <= 0 || height <= 0) {
    rect.Fail(
        "empty rectangle: expected [left, top, right, bottom] with right > left and "
        "bottom > top");
  }
  // Wider than 32 bits is no desktop either: no width of it fits a display mode.
  if (width > kInt32Max || height > kInt32Max) {
    rect.Fail("rectangle wider or taller than " + std::to_string(kInt32Max) + " pixels");
  }
  return r;
}

void RigLoader::WarnBeyondMouseRange(const RigValue& display, const ui::Rect& rect, Rig& rig) {
  // A mouse message carries 16-bit coordinates; a touch on a display whose pixels reach beyond
  // them arrives wrapped, so the prompt decodes no screen from it. Right is exclusive.
  constexpr int64_t kLow = std::numeric_limits<int16_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int16_t>::max();
  const int64_t last = static_cast<int64_t>(rect.right) - 1;
  // The leftmost and the last pixel are enough, since those between them lie in range when both
  // do. With left 30720 and right 33280 the last pixel is 33279, above 32767, and is the one
  // named; a right edge of 32768 still passes. Zero can stand for "nothing beyond" because it lies
  // inside the range itself.
  const int64_t beyond = rect.left < kLow || rect.left > kHigh ? rect.left
                         : last < kLow || last > kHigh         ? last
                                                               : 0;
  if (beyond == 0) return;
  rig.warnings.push_back(display.path() +
                         ": warning: its pixels reach x = " + std::to_string(beyond) +
                         ", beyond the " + std::to_string(kLow) + ".." + std::to_string(kHigh) +
                         " of a mouse message, so a touch cannot identify this display (the "
                         "point wraps)");
}

void RigLoader::CheckMountedOn(const RigValue& driver, const Rig& rig) {
  const std::vector<sim::ScreenSetup>& screens = rig.computer.driver.screens;
  for (size_t i = 0; i < screens.size(); ++i) {
    // Displays count from 0, so a rig with two accepts 0 and 1. A negative number turns into a
    // huge one in the cast and fails as well. The JSON is looked up again only on failure, to
    // point the error at the screen's own entry.
    if (screens[i].mounted_on &&
        static_cast<size_t>(*screens[i].mounted_on) >= rig.computer.displays.size()) {
      driver.At("screens")
          .Items()[i]
          .At("mounted_on")
          .Fail("no display " + std::to_string(*screens[i].mounted_on) + ": the rig has " +
                std::to_string(rig.computer.displays.size()));
    }
  }
}

void RigLoader::ReadDoubleClick(const RigValue& double_click, Rig& rig) {
  double_click.ExpectKeys({"width", "height", "time"});
  // Each of the three settings may be given alone; the others keep the setup's values. A width or
  // height of 0 is accepted.
  if (auto v = double_click.Find("width")) {
    rig.computer.double_click_width = static_cast<int32_t>(v->IntIn(0, kInt32Max));
  }
  if (auto v = double_click.Find("height")) {
    rig.computer.double_click_height = static_cast<int32_t>(v->IntIn(0, kInt32Max));
  }
  if (auto v = double_click.Find("time")) rig.computer.double_click_time = v->Int<uint32_t>();
}

void RigLoader::ReadFiles(const RigValue& files, Rig& rig) {
  // Each section has its own set, so a path may stand under both "files" and "programs" but only
  // once in either.
  std::set<std::string> seen;
  for (const auto& [path, content] : files.Members()) {
    rig.computer.files[ReadPathKey(path, content, seen)] = content.String();
  }
}

void RigLoader::ReadRegistry(const RigValue& registry, Rig& rig) {
  for (const auto& [key, values] : registry.Members()) {
    CheckKeyPath(key, values);
    // The registry is kept twice: in the rig by full path with the data as text, and in the
    // computer without the hive and with types. "HKLM\" is five characters, so
    // "HKLM\Software\Demo" becomes "Software\Demo" below. Creating both entries before the values
    // are read keeps a key that has none.
    std::map<std::string, std::string>& out = rig.registry[key];
    std::map<std::string, platform::RegistryValue>& below = rig.computer.registry[key.substr(5)];
    for (const auto& [name, data] : values.Members()) {
      platform::RegistryValue value{name, "", platform::RegistryType::kString};
      // A JSON number is a DWORD, held as decimal text, and has to fit 32 unsigned bits. The type
      // is what tells the number 16 from the string "16", since the data is the same text for
      // both.
      if (data.json().is_number()) {
        value.data = std::to_string(data.IntIn(0, 4294967295LL));
        value.type = platform::RegistryType::kDword;
      } else {
        value.data = data.String();
      }
      out[name] = value.data;
      // Has to follow the copy into the rig's map, as the move empties the value.
      below[name] = std::move(value);
    }
  }
}

void RigLoader::ReadPrograms(const RigValue& programs, Rig& rig) {
  using Kind = sim::ProgramSetup::Kind;
  // The kinds that take no options and may be given as a plain string. The kinds that do take
  // options are read from an object further down.
  static const std::map<std::string, Kind> kNamed = {{"pelmar", Kind::kPelmar},
                                                     {"kestrum", Kind::kKestrum},
                                                     {"video", Kind::kVideo},
                                                     {"idle", Kind::kIdle}};
  std::set<std::string> seen;
  for (const auto& [path, what] : programs.Members()) {
    sim::ProgramSetup& program = rig.computer.programs[ReadPathKey(path, what, seen)];
    if (what.json().is_string()) {
      const std::string kind = what.String();
      // Tested before the lookup, whose own exception would not say where in the rig the name
      // stands.
      if (!kNamed.contains(kind)) {
        what.Fail("unknown program \"" + kind +
                  "\" (known: pelmar, kestrum, video, idle, or an object with a kind)");
      }
      program.kind = kNamed.at(kind);
      continue;
    }
    what.ExpectObject();
    const std::string kind = what.At("kind").String();
    // The kind is read before the other keys are checked, because it decides which of them are
    // allowed: "unkillable" is accepted for a detector but not for a driver setup.
    if (kind == "driver_setup") {
      what.ExpectKeys({"kind", "install_creates_service", "uninstall_removes_service"});
      program.kind = Kind::kDriverSetup;
      if (auto v = what.Find("install_creates_service"))
        program.install_creates_service = v->Bool();
      if (auto v = what.Find("uninstall_removes_service")) {
        program.uninstall_removes_service = v->Bool();
      }
    } else if (kind == "detector") {
      what.ExpectKeys({"kind", "unkillable"});
      program.kind = Kind::kDetector;
      if (auto v = what.Find("unkillable")) program.unkillable = v->Bool();
    } else {
      what.At("kind").Fail("unknown kind \"" + kind + "\" (known: driver_setup, detector)");
    }
  }
}

void RigLoader::ReadProcesses(const RigValue& processes, Rig& rig) {
  for (const RigValue& process : processes.Items()) {
    process.ExpectKeys({"path"});
    // The order is kept, and a path listed twice makes two entries.
    rig.computer.processes.push_back(ReadWindowsPath(process.At("path")));
  }
}

void RigLoader::CheckKeyPath(const std::string& path, const RigValue& where) {
  // Five characters are the prefix alone, which names no key. The prefix is compared as written,
  // so "hklm\" is refused.
  if (!path.starts_with("HKLM\\") || path.size() == 5) {
    where.Fail("not a key path under HKEY_LOCAL_MACHINE (\"HKLM\\...\")");
  }
}

std::string RigLoader::ReadKeyPath(const RigValue& value) {
  const std::string path = value.String();
  CheckKeyPath(path, value);
  // Returned without the hive, the form in which the computer's registry keys are held as well.
  return path.substr(5);
}

sim::UserStep RigLoader::ReadUserStep(const RigValue& entry, const Rig& rig) {
  // Each name here also needs its place in the list of allowed keys below and a branch at the end
  // of this method. A name without a branch would be accepted and then leave the step without an
  // action.
  static constexpr std::array<std::string_view, 9> kActions = {
      "touch", "click_at", "key", "click", "select", "type", "press", "wait", "system_command"};
  entry.ExpectKeys({"on", "display", "template", "after_ms", "touch", "click_at", "key", "click",
                    "select", "type", "press", "wait", "system_command"});
  sim::UserStep step;
  const RigValue on = entry.At("on");
  const std::string on_name = on.String();
  // Settled first, because the checks on "display", "template" and "press" depend on what the step
  // answers.
  if (on_name == "prompt") {
    step.on = sim::UserStep::On::kPrompt;
  } else if (on_name == "dialog") {
    step.on = sim::UserStep::On::kDialog;
  } else if (on_name == "message_box") {
    step.on = sim::UserStep::On::kMessageBox;
  } else {
    on.Fail("unknown \"on\" value \"" + on_name + "\" (known: prompt, dialog, message_box)");
  }
  if (auto v = entry.Find("display")) {
    if (step.on != sim::UserStep::On::kPrompt) v->Fail("\"display\" belongs to a prompt only");
    step.display = static_cast<int32_t>(v->IntIn(0, kInt32Max));
  }
  if (auto v = entry.Find("template")) {
    if (step.on != sim::UserStep::On::kDialog) v->Fail("\"template\" belongs to a dialog only");
    step.template_id = static_cast<int>(v->IntIn(0, kIdMax));
  }
  if (auto v = entry.Find("after_ms")) step.after_ms = v->IntIn(0, kInt32Max);

  std::optional<RigValue> action;
  // Goes by the order of kActions, not by the order in the rig. In an entry with "key" and
  // "touch", the touch is found first and the key is reported as the second action.
  for (std::string_view name : kActions) {
    if (auto v = entry.Find(name)) {
      if (action) {
        v->Fail("a second action: an entry does one thing (" + action->path() + " is its action)");
      }
      action = v;
    }
  }
  if (!action) return step;  // the user does nothing
  // The action's name is the last part of its path: "/user/2/touch" gives "touch". This works
  // because no action name contains a slash.
  const std::string name = action->path().substr(action->path().rfind('/') + 1);
  const RigValue& a = *action;
  if (name == "touch") {
    ReadTouch(a, rig, step);
  } else if (name == "click_at") {
    std::vector<RigValue> xy = a.Items(2);
    step.action = sim::UserStep::Action::kClickAt;
    // Either coordinate may be negative.
    step.at = {xy[0].Int<int32_t>(), xy[1].Int<int32_t>()};
  } else if (name == "key") {
    const std::string key = a.String();
    step.action = sim::UserStep::Action::kKey;
    if (key == "escape") {
      step.key = sim::UserStep::Key::kEscape;
    } else if (key == "enter") {
      step.key = sim::UserStep::Key::kEnter;
    } else {
      a.Fail("unknown key \"" + key + "\" (known: escape, enter)");
    }
  } else if (name == "click") {
    step.action = sim::UserStep::Action::kClick;
    step.control = static_cast<int>(a.IntIn(0, kIdMax));
  } else if (name == "select") {
    std::vector<RigValue> pair = a.Items(2);
    step.action = sim::UserStep::Action::kSelect;
    step.control = static_cast<int>(pair[0].IntIn(0, kIdMax));
    step.index = pair[1].Int<int32_t>();
  } else if (name == "type") {
    std::vector<RigValue> pair = a.Items(2);
    step.action = sim::UserStep::Action::kType;
    step.control = static_cast<int>(pair[0].IntIn(0, kIdMax));
    step.text = pair[1].String();
  } else if (name == "press") {
    if (a.String() != "ok") a.Fail("unknown button \"" + a.String() + "\" (known: ok)");
    // "touch" and the others are not tied to a kind of window here; "press" is the one action that
    // is.
    if (step.on != sim::UserStep::On::kMessageBox) a.Fail("\"press\" answers a message box only");
    step.action = sim::UserStep::Action::kPress;
  } else if (name == "wait") {
    // Read only to make sure that it is a boolean. Both true and false make the step a wait.
    a.Bool();
    step.action = sim::UserStep::Action::kWait;
  } else if (name == "system_command") {
    step.action = sim::UserStep::Action::kSystemCommand;
    step.system_command = static_cast<uint32_t>(a.IntIn(0, kIdMax));
  }
  return step;
}

// Fills in a touch from either of its two forms: the word "mounted", or an object that names a
// screen and, if wanted, a point on it.
void RigLoader::ReadTouch(const RigValue& touch, const Rig& rig, sim::UserStep& step) {
  step.action = sim::UserStep::Action::kTouch;
  if (touch.json().is_string()) {
    if (touch.String() != "mounted") {
      touch.Fail("expected \"mounted\" or {\"screen\": i, \"at\": [u, v]}");
    }
    // The screen and the point keep their initial values in this form, so the flag has to be
    // looked at before them.
    step.touch_mounted = true;
    return;
  }
  if (!touch.json().is_object()) {
    touch.Fail("expected \"mounted\" or {\"screen\": i, \"at\": [u, v]}");
  }
  touch.ExpectKeys({"screen", "at"});
  const RigValue screen = touch.At("screen");
  const size_t screens = rig.computer.driver.screens.size();
  step.touch_screen = static_cast<int32_t>(screen.IntIn(0, kInt32Max));
  // Screens count from 0: a driver with two accepts 0 and 1, and one without screens accepts none.
  // The number is not negative here, so the cast keeps its value.
  if (static_cast<size_t>(step.touch_screen) >= screens) {
    screen.Fail("no touch screen " + std::to_string(step.touch_screen) + ": the driver has " +
                std::to_string(screens));
  }
  if (auto at = touch.Find("at")) {
    std::vector<RigValue> uv = at->Items(2);
    for (const RigValue& coordinate : uv) {
      const double value = coordinate.Number();
      // Both ends belong to the range. Written as a negated test so that a value that is not a
      // number fails too, as each comparison with it is false.
      if (!(value >= 0.0 && value <= 1.0)) {
        coordinate.Fail("out of range: a panel coordinate lies in 0..1");
      }
    }
    // Stored only after both coordinates have passed. Without "at", the step keeps the point it
    // was made with.
    step.touch_u = uv[0].Number();
    step.touch_v = uv[1].Number();
  }
}

std::string RigLoader::ReadWindowsPath(const RigValue& value) {
  return FullWindowsPath(value.String(), value);
}

// Shared by paths that are values and paths that are keys, so the text comes apart from the place
// an error should name.
std::string RigLoader::FullWindowsPath(const std::string& path, const RigValue& where) {
  // Checked before it is resolved, so that an error quotes the path as the rig gives it.
  CheckWindowsPath(path, where);
  // Every consumer reads the path as Windows does: "." and ".." resolved (".." stops at the
  // root), '/' as '\'. The rig's paths are held that way from the start, so that what a run
  // shows, a module's folder or a process's path, is what Windows would show.
  return platform::WindowsPath::Full(path, "").value_or(path);
}

std::string RigLoader::ReadPathKey(const std::string& path, const RigValue& where,
                                   std::set<std::string>& seen) {
  const std::string full = FullWindowsPath(path, where);
  // Upper case is used only for the comparison; the path returned keeps its letters.
  // "C:\Tools\a.exe" and "c:/tools/./A.EXE" both come to "C:\TOOLS\A.EXE", so the second is
  // refused instead of silently replacing the first. Only ASCII letters are folded.
  if (!seen.insert(common::UpperAscii(full)).second) {
    where.Fail("names the same path as another key, \"" + full + "\", as Windows reads it");
  }
  return full;
}

void RigLoader::CheckWindowsPath(const std::string& path, const RigValue& where) {
  if (!platform::WindowsPath::IsDriveRooted(path)) {
    where.Fail("not an absolute Windows path (\"C:\\...\"): \"" + path + "\"");
  }
  // Starts after the drive letter and its colon, since a colon is refused in a name. The test
  // above has made sure that these two characters are there.
  if (std::any_of(path.begin() + 2, path.end(), platform::WindowsPath::IsRefusedInName)) {
    where.Fail("a character Windows refuses in a path: \"" + path + "\"");
  }
}

}  // namespace touchrig
