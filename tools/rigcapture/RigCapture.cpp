/*
 * Builds a JSON description of a computer from what its platform interfaces report, and lays it
 * out as text. Capture collects the folders, displays, touch driver, registry, programs and
 * processes one after another; what cannot be read is mostly left out or replaced by a plain
 * value, with a message through Problem. The order matters: Programs works from the registry
 * section already recorded, and problems_ is copied into the result last, when the other steps
 * have added to it. Parse interprets the command line and Text produces the output.
 */
#include "tools/rigcapture/RigCapture.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "common/SystemFolders.h"
#include "common/TextCase.h"
#include "installer/RegistryNames.h"
#include "loader/touch/HardwareQuery.h"
#include "platform/DriverOperation.h"
#include "platform/windows/CommandLineProgram.h"
#include "sim/driver/ByteEscapedUtf8.h"
#include "sim/driver/DriverStateJson.h"
#include "sim/driver/RigValue.h"

namespace rigcapture {

namespace {

constexpr char kDefaultOutput[] = "rig.json";
constexpr char kConfigurationFile[] = "TOUCHCFG.TXT";
constexpr char kMarkerFile[] = "Pelmar.ran";
constexpr char kDetectorImage[] = "Quorix.exe";
constexpr char kVendorKey[] = "SOFTWARE\\Norvik";
constexpr char kModuleComment[] =
    "Pelmar.exe, which runs here on its own at every logon. To replay Kestrum, set this to "
    "Kestrum.exe on the setup medium, and add the medium's programs.";
constexpr char kMountedOnComment[] =
    "Fill in: the index in \"displays\" of the display this touch screen is mounted on (look "
    "at which monitor it covers), or leave null when it is on none.";

// The last two numbers are the right and bottom edges, not a size: left 100 and right 900 describe
// a width of 800.
nlohmann::ordered_json Rect(const ui::Rect& r) {
  return nlohmann::ordered_json::array({r.left, r.top, r.right, r.bottom});
}

std::string Status(int32_t status) { return std::to_string(status); }

// A screen's object with the technician's note right after "mounted_on".
nlohmann::ordered_json WithMountedOnComment(const nlohmann::ordered_json& screen) {
  // The object is rebuilt because ordered_json keeps insertion order, and a key added to the
  // finished object would land at its end.
  nlohmann::ordered_json noted = nlohmann::ordered_json::object();
  for (const auto& [key, value] : screen.items()) {
    noted[key] = value;
    if (key == "mounted_on") noted["_mounted_on"] = kMountedOnComment;
  }
  return noted;
}

// Strings do not go through dump, which by default throws on bytes that are not valid UTF-8; names
// and paths taken from the system may hold such bytes.
std::string Scalar(const nlohmann::ordered_json& value) {
  if (!value.is_string()) return value.dump();
  return sim::ByteEscapedUtf8::JsonString(value.get_ref<const std::string&>());
}

// Appends value to out, recursing into containers. indent belongs to the line the value starts on,
// so the closing bracket lines up with it and the items sit two blanks deeper.
void WriteText(const nlohmann::ordered_json& value, const std::string& indent, std::string& out) {
  // Arrays of plain numbers stay on one line, as in [0, 0, 800, 600]; an array of such arrays
  // still gets one line for each inner array.
  const bool numbers = value.is_array() && !value.empty() &&
                       std::all_of(value.begin(), value.end(),
                                   [](const nlohmann::ordered_json& v) { return v.is_number(); });
  if (numbers) {
    out += "[";
    for (auto item = value.begin(); item != value.end(); ++item) {
      out += (item == value.begin() ? "" : ", ") + Scalar(*item);
    }
    out += "]";
    return;
  }
  // Empty containers are handled here as well, giving {} or [] instead of brackets spread over
  // several lines.
  if (!value.is_structured() || value.empty()) {
    out += Scalar(value);
    return;
  }
  const std::string inner = indent + "  ";
  out += value.is_array() ? "[\n" : "{\n";
  bool first = true;
  for (auto item = value.begin(); item != value.end(); ++item) {
    out += first ? "" : ",\n";
    first = false;
    out += inner;
    if (value.is_object()) out += Scalar(item.key()) + ": ";
    WriteText(*item, inner, out);
  }
  out += "\n" + indent + (value.is_array() ? "]" : "}");
}

}  // namespace

std::string RigCapture::Text(const nlohmann::ordered_json& rig) {
  std::string out;
  WriteText(rig, "", out);
  return out + "\n";
}

// Parse assigns no output for a usage request or a refused command line, so the default of
// Command::output comes back then.
std::string RigCapture::OutputPath(const std::string& argumentText) {
  return Parse(argumentText).output;
}

RigCapture::Command RigCapture::Parse(const std::string& argumentText) {
  // Blank-separated words; double quotes keep blanks in a word and are dropped.
  std::vector<std::string> words;
  // inWord tells whether the current character continues the last word; quoted tells whether
  // blanks are ordinary characters at the moment. A quote left open therefore runs to the end of
  // the text.
  bool inWord = false;
  bool quoted = false;
  for (const char c : argumentText) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (blank && !quoted) {
      inWord = false;
      continue;
    }
    // The word is opened before the quote is examined, so "" yields one empty word, which selects
    // the default file name below. Quotes may also sit inside a word: a"b c"d gives ab cd.
    if (!inWord) words.emplace_back();
    inWord = true;
    if (c == '"') {
      quoted = !quoted;
    } else {
      words.back() += c;
    }
  }
  Command command;
  // The text must not include the program's own name, since its first word is already taken as the
  // output path.
  if (words.size() > 1) {
    command.kind = Command::Kind::kRefused;
  } else if (words.size() == 1 && (words[0] == "/?" || words[0] == "-h")) {
    command.kind = Command::Kind::kUsage;
  } else {
    command.output = words.empty() || words[0].empty() ? kDefaultOutput : words[0];
  }
  return command;
}

nlohmann::ordered_json RigCapture::Capture() {
  nlohmann::ordered_json rig = nlohmann::ordered_json::object();
  rig["_captured"] =
      "By RigCapture.exe. Fill in every screen's mounted_on, add the user's touches, then run "
      "it with touchrig.";
  const std::optional<std::string> programFiles = platform_.shell.ProgramFilesFolder();
  if (programFiles) {
    rig["program_files"] = *programFiles;
  } else {
    // The key stays, with null as its value, whereas an unresolved Windows folder leaves its key
    // out.
    rig["program_files"] = nullptr;
    Problem("the Program Files folder cannot be resolved; no driver folder file was read");
  }
  if (const std::optional<std::string> windows = platform_.shell.WindowsFolder()) {
    rig["windows_folder"] = *windows;
  } else {
    Problem("the Windows folder cannot be resolved");
  }
  rig["path"] = platform_.shell.SearchPathFolders();
  // This placeholder fixes the position of the problems ahead of the long sections; the assignment
  // at the end replaces the value in place.
  rig["_problems"] = nlohmann::ordered_json::array();
  rig["displays"] = Displays();
  rig["driver"] = Driver();
  rig["double_click"] = DoubleClick();
  rig["files"] = programFiles ? Files(*programFiles) : nlohmann::ordered_json::object();
  rig["registry"] = Registry();
  rig["programs"] = Programs(rig["registry"]);
  if (programFiles) Module(*programFiles, rig);
  Processes(rig);
  // Runs after the sections are filled, so that it sees all their text, and before problems_ is
  // copied, so that its own findings are included.
  NoteEscapedText(rig, "");
  rig["_problems"] = problems_;
  return rig;
}

// Walks the whole tree and builds the path to each value for the message, with array items named
// by index. Keys are checked as well as texts, because file paths and registry value names are
// used as keys.
void RigCapture::NoteEscapedText(const nlohmann::ordered_json& value, const std::string& path) {
  const auto note = [this](const std::string& where, const char* what) {
    Problem(where + ": the " + what +
            " holds bytes that are not UTF-8 (or a character U+F780..U+F7FF); they are kept as "
            "\\uf780..\\uf7ff escapes, one per byte");
  };
  if (value.is_string() &&
      sim::ByteEscapedUtf8::NeedsEscapes(value.get_ref<const std::string&>())) {
    note(path, "text");
  }
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      const std::string child = sim::RigValue::Child(path, key);
      if (sim::ByteEscapedUtf8::NeedsEscapes(key)) note(child, "name");
      NoteEscapedText(item, child);
    }
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      NoteEscapedText(value[i], path + "/" + std::to_string(i));
    }
  }
}

void RigCapture::Module(const std::string& programFiles, nlohmann::ordered_json& rig) {
  // Pelmar in the driver's folder: the one program that runs at this site on its own, at every
  // logon. Kestrum runs from setup media, which the capture cannot see.
  const std::string pelmar = common::JoinPath(common::DriverFolderIn(programFiles), "Pelmar.exe");
  rig["module"] = pelmar;
  rig["_module"] = kModuleComment;
  // Opening the file serves as the existence test and its content is not read. The path is
  // recorded in either case.
  if (!platform_.files.OpenForReading(pelmar)) {
    Problem(pelmar + " cannot be read or does not exist; Pelmar is not installed there");
  }
}

nlohmann::ordered_json RigCapture::Displays() {
  nlohmann::ordered_json displays = nlohmann::ordered_json::array();
  platform::Monitors& monitors = platform_.monitors;
  // The callback returns false to stop the enumeration and true to go on to the next display.
  const bool complete = monitors.Enumerate([&](platform::MonitorHandle monitor) {
    platform::MonitorInfo info;
    // The size must be set before the query: Windows uses it to tell which form of the structure
    // it is given, and the extended form carries the device name used below.
    info.InfoSize = platform::MonitorInfo::kExtendedSize;
    if (!monitors.QueryInfo(monitor, info)) {
      // The displays stored so far have indexes 0 to size - 1, so the size is the index of the one
      // that failed.
      Problem("display " + std::to_string(displays.size()) +
              ": its monitor information cannot be read; no further display was read");
      return false;
    }
    nlohmann::ordered_json display = nlohmann::ordered_json::object();
    display["device"] = info.DeviceName;
    display["rect"] = Rect(info.MonitorRect);
    display["flags"] = info.Flags;
    platform::DisplayMode mode;
    // A display whose mode cannot be read is still recorded, without its "mode" key.
    if (monitors.QueryCurrentMode(info.DeviceName, mode)) {
      display["mode"] = nlohmann::ordered_json::array({mode.dmPelsWidth, mode.dmPelsHeight});
    } else {
      Problem("display " + info.DeviceName + ": its current mode cannot be read");
    }
    display["work"] = Rect(info.WorkRect);
    // Absent where the system cannot say (before Windows 8.1): a rig without it is complete.
    if (const std::optional<uint32_t> dpi = monitors.EffectiveDpi(monitor)) display["dpi"] = *dpi;
    displays.push_back(std::move(display));
    return true;
  });
  // When the list is empty just the second of these messages is given, even if the enumeration
  // failed too.
  if (!complete && !displays.empty()) Problem("the display enumeration reported a failure");
  if (displays.empty()) Problem("no display was found");
  return displays;
}

nlohmann::ordered_json RigCapture::DriverNotLoaded() {
  Problem("the touch driver cannot be loaded: " + libraries_.description +
          "; it is recorded as not installed");
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["installed"] = false;
  json["_installed"] = libraries_.description;
  return json;
}

nlohmann::ordered_json RigCapture::Driver() {
  if (!libraries_.loaded) return DriverNotLoaded();
  // All driver calls below go through this recorder and not through platform_.driver directly, so
  // their failures become faults.
  RecordingTouchDriver driver(platform_.driver);
  sim::DriverSetup setup;
  int32_t count = 0;
  setup.screen_info_result = driver.GetScreenInfo(count);
  if (setup.screen_info_result != 0) {
    Problem("HalvoGetScreenInfo failed with status " + Status(setup.screen_info_result) +
            "; no screen was read");
    // After a failure count is not relied on; zero makes the loop below run no pass.
    count = 0;
  } else if (count > kMaxScreens) {
    Problem("the driver reports " + std::to_string(count) + " screens; only the first " +
            std::to_string(kMaxScreens) + " were read");
    count = kMaxScreens;
  }

  loader::HardwareQuery query(driver, platform_.desktop);
  for (int32_t j = 0; j < count; ++j) {
    sim::ScreenSetup screen;
    const loader::HardwareQuery::Result hardware = query.Run(j);
    screen.diagnostics = hardware.diagnostics;
    screen.size_answer = hardware.size_answer;
    // Without a size answer there is no attempt number to record, so 1 is stored.
    screen.answer_on_attempt = hardware.size_answer ? hardware.answer_on_attempt : 1;
    // The returned statuses can be ignored here: the recorder has kept the failures, and Readable
    // later removes the fields of the reads that failed.
    driver.GetTouchBoundary(screen.boundary, j);
    driver.GetBeep(screen.beep, j);
    driver.GetDragDelay(screen.drag_delay, j);
    driver.GetMouseMode(screen.mouse_mode, j);
    driver.GetRightClickOnHold(screen.right_click_on_hold, j);
    driver.GetCalibrationData(screen.calibration, j);
    setup.screens.push_back(screen);
  }
  setup.faults = driver.faults();
  for (const sim::DriverFault& fault : setup.faults) {
    // Dereferencing the screen is valid because these faults all come from Kept, which sets it.
    Problem(fault.call + " failed for screen " + std::to_string(*fault.screen) + " with status " +
            Status(fault.status) + "; it is recorded as a driver fault");
  }

  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // Set before the update so that it comes first in the object.
  json["_library"] = libraries_.description;
  json.update(sim::DriverStateJson::Write(setup));
  // A block whose read failed is absent: the replay's driver fails the same read.
  json["screens"] = Readable(json["screens"], setup.faults);
  for (nlohmann::ordered_json& screen : json["screens"]) screen = WithMountedOnComment(screen);
  return json;
}

nlohmann::ordered_json RigCapture::Readable(nlohmann::ordered_json screens,
                                            const std::vector<sim::DriverFault>& faults) {
  namespace op = platform::driver_operation;
  // Each read of a screen and the fields it gives: the size query's answer comes in a response.
  const std::array<std::pair<const char*, const char*>, 9> kBlocks = {{
      {op::kGetTouchBoundary, "boundary"},
      {op::kGetBeep, "beep"},
      {op::kGetDragDelay, "drag_delay"},
      {op::kGetMouseMode, "mouse_mode"},
      {op::kGetRightClickOnHold, "right_click_on_hold"},
      {op::kGetCalibrationData, "calibration"},
      {op::kGetDiagnosticsData, "diagnostics"},
      {op::kGetTouchsetResponse, "size_answer"},
      {op::kGetTouchsetResponse, "answer_on_attempt"},
  }};
  // The position in screens equals the driver's screen number, as Driver stores them in order from
  // 0. A failed GetTouchsetResponse on screen 1 removes size_answer and answer_on_attempt from
  // screens[1] and leaves screens[0] alone.
  for (const sim::DriverFault& fault : faults) {
    for (const auto& [call, key] : kBlocks) {
      // The search goes on after a match, because one call can have several rows in the table.
      if (fault.call != call) continue;
      for (size_t j = 0; j < screens.size(); ++j) {
        // A fault without a screen applies to all of them. Erasing a key that is absent does
        // nothing.
        if (!fault.screen || static_cast<size_t>(*fault.screen) == j) screens[j].erase(key);
      }
    }
  }
  return screens;
}

nlohmann::ordered_json RigCapture::DoubleClick() {
  platform::Desktop& desktop = platform_.desktop;
  nlohmann::ordered_json doubleClick = nlohmann::ordered_json::object();
  doubleClick["width"] = desktop.DoubleClickWidth();
  doubleClick["height"] = desktop.DoubleClickHeight();
  doubleClick["time"] = desktop.DoubleClickTime();
  return doubleClick;
}

nlohmann::ordered_json RigCapture::Files(const std::string& programFiles) {
  nlohmann::ordered_json files = nlohmann::ordered_json::object();
  const std::string folder = common::DriverFolderIn(programFiles);
  struct Wanted {
    const char* name;
    bool expected;  // no marker is no fault: Pelmar has not finished a load there yet
  };
  for (const Wanted& wanted : {Wanted{kConfigurationFile, true}, Wanted{kMarkerFile, false}}) {
    const std::string path = common::JoinPath(folder, wanted.name);
    std::optional<std::string> content = ReadFile(path);
    if (!content) {
      if (wanted.expected) Problem(path + " cannot be read or does not exist");
      continue;
    }
    files[path] = std::move(*content);
  }
  return files;
}

std::optional<std::string> RigCapture::ReadFile(const std::string& path) {
  std::unique_ptr<platform::InputFile> file = platform_.files.OpenForReading(path);
  if (!file) return std::nullopt;
  std::string content;
  std::array<char, 4096> buffer;
  // A read may return less than was asked for, so the loop runs until one returns zero or the
  // limit is reached. Asking for no more than the remaining room keeps content from growing past
  // kMaxFileBytes.
  while (content.size() < kMaxFileBytes) {
    const size_t got =
        file->Read(buffer.data(), std::min(buffer.size(), kMaxFileBytes - content.size()));
    if (got == 0) break;
    content.append(buffer.data(), got);
  }
  if (content.size() >= kMaxFileBytes) {
    Problem(path + " is larger than " + std::to_string(kMaxFileBytes) +
            " bytes; only its beginning was read");
  }
  return content;
}

nlohmann::ordered_json RigCapture::Registry() {
  nlohmann::ordered_json registry = nlohmann::ordered_json::object();
  // A key that could not be opened gets no entry, while one that opened without values gets an
  // empty object, so a replay can tell the two apart.
  const auto put = [&registry](const std::string& path, std::optional<nlohmann::ordered_json> key) {
    if (key) registry["HKLM\\" + path] = std::move(*key);
  };
  put(kVendorKey, Key(kVendorKey));
  put(installer::kInstallerKey, Key(installer::kInstallerKey));
  // The Run key holds every program's logon entry; only the detector's is the suite's.
  std::optional<nlohmann::ordered_json> run =
      Key(installer::kRunKey, std::string(installer::kDetectorValue));
  // A missing Run key is reported, unlike the two keys before it, which are just left out.
  if (!run) Problem(std::string("HKLM\\") + installer::kRunKey + " cannot be opened");
  put(installer::kRunKey, std::move(run));
  // The driver's own key: whether it exists is all the suite asks.
  if (platform_.registry.OpenKey(installer::kServiceKey, platform::Registry::Access::kRead)) {
    registry[std::string("HKLM\\") + installer::kServiceKey] = nlohmann::ordered_json::object();
  }
  return registry;
}

nlohmann::ordered_json RigCapture::Programs(const nlohmann::ordered_json& registry) {
  nlohmann::ordered_json programs = nlohmann::ordered_json::object();
  // Works on the recorded section, which Registry has already narrowed to the detector's entry, so
  // other programs' logon entries do not turn up here.
  const auto run = registry.find(std::string("HKLM\\") + installer::kRunKey);
  if (run == registry.end()) return programs;
  // The logon entry is read as Windows starts it. Only a full path is looked for: where a bare
  // name leads depends on the logon's folders, which the capture does not see.
  const auto find = [this](const std::string& name) -> std::optional<std::string> {
    if (!common::IsFullPath(name) || !platform_.files.OpenForReading(name)) return std::nullopt;
    return name;
  };
  for (const auto& [name, data] : run->items()) {
    if (!data.is_string()) continue;
    const std::string command = data.get<std::string>();
    if (const std::optional<platform::CommandLineProgram> program =
            platform::CommandLineProgram::Find(command, find)) {
      // The nested braces make an object, {"kind": "detector"}, not an array.
      programs[program->path] = {{"kind", "detector"}};
    } else {
      Problem(std::string("HKLM\\") + installer::kRunKey + " : " + name + " names no program " +
              "that exists (" + command + "); it is left out of the programs");
    }
  }
  return programs;
}

// Returns nothing when the key cannot be opened, and an object, possibly empty, when it can. With
// only set, other values are skipped; the comparison ignores case because Windows treats registry
// value names that way.
std::optional<nlohmann::ordered_json> RigCapture::Key(const std::string& path,
                                                      const std::optional<std::string>& only) {
  std::unique_ptr<platform::RegistryKey> key =
      platform_.registry.OpenKey(path, platform::Registry::Access::kRead);
  if (!key) return std::nullopt;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  std::optional<std::vector<platform::RegistryValue>> read = key->Values();
  if (!read) {
    Problem("the values of HKLM\\" + path + " cannot be read; the key is recorded empty");
    return values;
  }
  for (const platform::RegistryValue& value : *read) {
    if (only && !common::EqualIgnoringAsciiCase(value.name, *only)) continue;
    if (value.type == platform::RegistryType::kDword) {
      // The data arrives as decimal text and is stored as a JSON number, so a DWORD 1 is written
      // as 1 and a string "1" keeps its quotes.
      values[value.name] = std::stoul(value.data);
      continue;
    }
    if (value.type != platform::RegistryType::kString) {
      Problem("HKLM\\" + path + " : " + value.name +
              " is neither a string nor a DWORD value; its data is recorded as text");
    }
    // Values of other types end up here too, after their problem has been noted.
    values[value.name] = value.data;
  }
  return values;
}

void RigCapture::Processes(nlohmann::ordered_json& rig) {
  platform::Processes& processes = platform_.processes;
  const std::optional<std::vector<platform::ProcessEntry>> list = processes.Snapshot();
  if (!list) {
    Problem("the process list cannot be read");
    // The result holds either this flag or the "processes" list, not both.
    rig["snapshot_fails"] = true;
    return;
  }
  nlohmann::ordered_json running = nlohmann::ordered_json::array();
  for (const platform::ProcessEntry& entry : *list) {
    if (!common::EqualIgnoringAsciiCase(entry.image, kDetectorImage)) continue;
    // A process can end between the snapshot and this call, so failing to open it is an expected
    // case that costs one entry and not the whole list.
    const platform::ProcessHandle handle = processes.Open(entry.process_id);
    std::optional<std::string> path;
    if (handle != platform::kNoProcess) {
      path = processes.ImagePath(handle);
      // Closed whether or not the path could be read, so that no handle leaks on the way to the
      // next entry.
      processes.Close(handle);
    }
    if (!path) {
      Problem("the path of " + entry.image + " (process " + std::to_string(entry.process_id) +
              ") cannot be read; it is left out");
      continue;
    }
    running.push_back(nlohmann::ordered_json{{"path", *path}});
  }
  // An empty array means that the list was read and no recordable detector process was in it.
  rig["processes"] = std::move(running);
}

}  // namespace rigcapture
