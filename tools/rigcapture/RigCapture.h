#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "sim/driver/DriverSetup.h"
#include "tools/rigcapture/RecordingTouchDriver.h"

namespace rigcapture {

// How the program came by the touch driver's libraries.
struct DriverLibraries {
  bool loaded = true;
  // The files loaded, or why none could be.
  std::string description;
};

// The computer the program runs on, read through the ports and written as a rig that touchrig
// runs: folders, displays, the touch driver with every screen, the double-click settings, the
// driver folder's configuration file and marker, the suite's registry entries and the running
// detectors. It only reads: no driver set, no registry write, no setting changed.
class RigCapture {
 public:
  // More screens than this is no driver's count; the rest are not read.
  static constexpr int32_t kMaxScreens = 64;
  // A configuration file larger than this is not read whole.
  static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

  // What the program's argument text asks for.
  struct Command {
    enum class Kind { kCapture, kUsage, kRefused };
    Kind kind = Kind::kCapture;
    std::string output;  // kCapture: the rig's path
  };

  static constexpr char kUsage[] =
      "Usage: RigCapture.exe [OUT.json]\n"
      "Writes this computer's touch set-up as a rig for touchrig, into OUT.json (default: "
      "rig.json in the current folder). An existing file is never overwritten.\n";

  explicit RigCapture(platform::Platform& platform, DriverLibraries libraries = {})
      : platform_(platform), libraries_(std::move(libraries)) {}

  nlohmann::ordered_json Capture();
  // What could not be read, one line each, in the order met.
  const std::vector<std::string>& Problems() const { return problems_; }

  // The rig as a technician edits it: indented, a list of numbers on one line, every string and
  // key through sim::ByteEscapedUtf8 with its escapes written as \uf7xx.
  static std::string Text(const nlohmann::ordered_json& rig);

  // The screens' blocks (as a rig or a result writes them) that can be read, those whose read
  // fails left out: what nobody can read of a driver is no part of what a run can show.
  static nlohmann::ordered_json Readable(nlohmann::ordered_json screens,
                                         const std::vector<sim::DriverFault>& faults);

  // The rig's path from the program's argument text: the text without surrounding blanks and
  // quotes, or "rig.json" when it is empty.
  static std::string OutputPath(const std::string& argumentText);
  // "/?" or "-h" alone: the usage; more than one path: refused; else a capture into OutputPath.
  static Command Parse(const std::string& argumentText);

 private:
  nlohmann::ordered_json Displays();
  nlohmann::ordered_json Driver();
  nlohmann::ordered_json DriverNotLoaded();
  nlohmann::ordered_json DoubleClick();
  nlohmann::ordered_json Files(const std::string& programFiles);
  nlohmann::ordered_json Registry();
  // The program a replay runs, Pelmar in the driver's folder, with a note on Kestrum's.
  void Module(const std::string& programFiles, nlohmann::ordered_json& rig);
  void Processes(nlohmann::ordered_json& rig);
  // A problem line for each string or key under `value` (at JSON pointer `path`) that the rig
  // keeps with escaped bytes.
  void NoteEscapedText(const nlohmann::ordered_json& value, const std::string& path);

  // The file's content, or nothing when it cannot be opened.
  std::optional<std::string> ReadFile(const std::string& path);
  // The detector's program, from its logon entry in the captured registry.
  nlohmann::ordered_json Programs(const nlohmann::ordered_json& registry);
  // The key's values as the rig holds them (those `only` names, when given); nothing when the
  // key does not exist.
  std::optional<nlohmann::ordered_json> Key(const std::string& path,
                                            const std::optional<std::string>& only = {});
  void Problem(std::string line) { problems_.push_back(std::move(line)); }

  platform::Platform& platform_;
  DriverLibraries libraries_;
  std::vector<std::string> problems_;
};

}  // namespace rigcapture
