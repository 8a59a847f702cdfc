/*
 * Turns a driver setup into JSON text and back, and moves that text to and from disk. Load goes
 * through Parse and Save through Text, so the text format can be used without a file.
 */
#include "driver/StateFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "sim/driver/DriverStateJson.h"
#include "sim/driver/RigError.h"

namespace driver {

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing first flushes the buffer, so a write that fails only at the end still counts as a
  // failure.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

std::optional<sim::DriverSetup> StateFile::Parse(std::string_view text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  try {
    return sim::DriverStateJson::Read(sim::RigValue(json, ""));
  } catch (const sim::RigError&) {
    // Well-formed JSON of the wrong shape ends here, such as {"screens": 3}.
    return std::nullopt;
  }
}

std::string StateFile::Text(const sim::DriverSetup& setup) {
  return sim::DriverStateJson::Write(setup).dump(2) + "\n";
}

std::optional<sim::DriverSetup> StateFile::Load() const {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return std::nullopt;
  return Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

bool StateFile::Save(const sim::DriverSetup& setup) const {
  const std::string text = Text(setup);
  // Written beside the target, so the rename stays within one folder and the old state remains
  // until the new one is complete.
  const std::string fresh = path_ + ".new";
  if (WriteText(fresh, text)) {
    std::error_code error;
    std::filesystem::rename(fresh, path_, error);
    if (!error) return true;
    std::filesystem::remove(fresh, error);
  }
  // A reader holding the file open keeps it from being replaced; overwrite it in place then.
  return WriteText(path_, text);
}

}  // namespace driver
