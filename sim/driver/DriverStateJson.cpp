/*
 * Turns a touch driver's state into JSON and back, with one table per settings block that gives
 * each field's key and member, so reading and writing share the same names. Reading goes from the
 * whole driver down to screens, blocks and faults, and the first value that does not fit throws,
 * so a half-read setup never reaches the caller. Screens come before faults because a fault may
 * name a screen by number. Writing has two forms: the full state, which can be read again, and a
 * list of screens with only their settings.
 */
#include "sim/driver/DriverStateJson.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/DriverOperation.h"

namespace sim {

namespace {

// One row of a block's table: the JSON key and a pointer to the member it stands for. The member
// type is fixed, so only int32_t fields can be listed.
template <typename Block>
struct Field {
  std::string_view name;
  int32_t Block::*member;
};

// The row order is the key order in written JSON. The count must match the rows: one too small
// does not compile, one too large leaves a row with an empty name and a null member pointer, which
// WriteBlock would follow.
constexpr std::array<Field<halvo::Calibration>, 18> kCalibrationFields{{
    {"Reserved", &halvo::Calibration::Reserved},
    {"XConsumption", &halvo::Calibration::XConsumption},
    {"HalvoDx", &halvo::Calibration::HalvoDx},
    {"OffsetX", &halvo::Calibration::OffsetX},
    {"YConsumption", &halvo::Calibration::YConsumption},
    {"HalvoDy", &halvo::Calibration::HalvoDy},
    {"OffsetY", &halvo::Calibration::OffsetY},
    {"XySwap", &halvo::Calibration::XySwap},
    {"Active", &halvo::Calibration::Active},
    {"Mode", &halvo::Calibration::Mode},
    {"ResolutionX", &halvo::Calibration::ResolutionX},
    {"ResolutionY", &halvo::Calibration::ResolutionY},
    {"DesktopWidth", &halvo::Calibration::DesktopWidth},
    {"DesktopHeight", &halvo::Calibration::DesktopHeight},
    {"PositionX", &halvo::Calibration::PositionX},
    {"PositionY", &halvo::Calibration::PositionY},
    {"OriginX", &halvo::Calibration::OriginX},
    {"OriginY", &halvo::Calibration::OriginY},
}};

// Mode is also a calibration key; the two do not clash because a key is looked up only in the
// table of its own block.
constexpr std::array<Field<halvo::Boundary>, 5> kBoundaryFields{{
    {"MaxX", &halvo::Boundary::MaxX},
    {"MinX", &halvo::Boundary::MinX},
    {"MaxY", &halvo::Boundary::MaxY},
    {"MinY", &halvo::Boundary::MinY},
    {"Mode", &halvo::Boundary::Mode},
}};

constexpr std::array<Field<halvo::Beep>, 3> kBeepFields{{
    {"Function", &halvo::Beep::Function},
    {"Frequency", &halvo::Beep::Frequency},
    {"Duration", &halvo::Beep::Duration},
}};

// Goes through the members given rather than the table, so a field the JSON leaves out keeps the
// value the block came in with: {"MaxX": 4095} changes MaxX alone. Comment keys never get here,
// since Members drops them.
template <typename Block, size_t N>
void ReadBlock(const RigValue& object, const std::array<Field<Block>, N>& fields, Block& block) {
  for (const std::pair<std::string, RigValue>& member : object.Members()) {
    const std::string& key = member.first;
    const RigValue& value = member.second;
    bool known = false;
    for (const Field<Block>& field : fields) {
      if (field.name == key) {
        block.*field.member = value.Int<int32_t>();
        known = true;
      }
    }
    // Failing on the member's value, not on the block, makes the error path end in the unknown key
    // itself, such as .../beep/Pitch.
    if (!known) value.Fail("unknown block field \"" + key + "\"");
  }
}

template <typename Block, size_t N>
nlohmann::ordered_json WriteBlock(const std::array<Field<Block>, N>& fields, const Block& block) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const Field<Block>& field : fields) object[std::string(field.name)] = block.*field.member;
  return object;
}

// N comes from the declared size of the block's array, so a resized block changes the length the
// JSON must have. Unlike a named block, a word array cannot be given in part.
template <size_t N>
void ReadWords(const RigValue& array, int32_t (&words)[N]) {
  std::vector<RigValue> items = array.Items(N);
  for (size_t i = 0; i < N; ++i) words[i] = items[i].Int<int32_t>();
}

template <size_t N>
nlohmann::ordered_json WriteWords(const int32_t (&words)[N]) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (int32_t word : words) array.push_back(word);
  return array;
}

}  // namespace

DriverSetup DriverStateJson::Read(const RigValue& driver) {
  // Has to come before the key check below, which would let an absent driver carry screens and
  // faults.
  if (std::optional<DriverSetup> absent = ReadNotInstalled(driver)) return *absent;
  driver.ExpectKeys({"installed", "screen_info_result", "screens", "faults"});
  DriverSetup setup;
  if (auto result = driver.Find("screen_info_result")) {
    setup.screen_info_result = result->Int<int32_t>();
  }
  if (auto screens = driver.Find("screens")) {
    // A screen's place in the array is its number, the one faults refer to.
    for (const RigValue& screen : screens->Items()) setup.screens.push_back(ReadScreen(screen));
  }
  // Read after the screens, wherever the JSON puts them, because the screen count limits what a
  // fault may name. With no screens, a fault that names one is refused.
  if (auto faults = driver.Find("faults")) {
    for (const RigValue& fault : faults->Items()) {
      setup.faults.push_back(ReadFault(fault, setup.screens.size()));
    }
  }
  return setup;
}

// A missing "installed" counts as true, so only an explicit false gives a setup here.
std::optional<DriverSetup> DriverStateJson::ReadNotInstalled(const RigValue& driver) {
  const std::optional<RigValue> installed = driver.Find("installed");
  if (!installed || installed->Bool()) return std::nullopt;
  // A driver that is not there has no screens, result or faults to speak of.
  driver.ExpectKeys({"installed"});
  DriverSetup setup;
  setup.installed = false;
  return setup;
}

// Only "call" and "status" are required; without the others the fault covers every screen, starts
// at the first call and has no end.
DriverFault DriverStateJson::ReadFault(const RigValue& fault, size_t screens) {
  fault.ExpectKeys({"call", "status", "screen", "from", "times"});
  DriverFault f;
  const RigValue call = fault.At("call");
  f.call = call.String();
  // The name must match exactly, case included.
  if (std::find(platform::driver_operation::kAll.begin(), platform::driver_operation::kAll.end(),
                f.call) == platform::driver_operation::kAll.end()) {
    std::string known;
    for (std::string_view name : platform::driver_operation::kAll) {
      known += (known.empty() ? "" : ", ") + std::string(name);
    }
    call.Fail("unknown driver operation \"" + f.call + "\" (known: " + known + ")");
  }
  const RigValue status = fault.At("status");
  f.status = status.Int<int32_t>();
  if (f.status == 0) status.Fail("a fault's status must not be 0: a fault is a failure");
  if (auto v = fault.Find("screen")) {
    // The range check comes before the casts, so neither can change the number. With two screens,
    // 0 and 1 pass and 2 is refused below.
    f.screen = static_cast<int32_t>(v->IntIn(0, std::numeric_limits<int32_t>::max()));
    // A fault on a screen the driver lacks would never fire: most likely a slip.
    if (static_cast<size_t>(*f.screen) >= screens) {
      v->Fail("no touch screen " + std::to_string(*f.screen) + ": the driver has " +
              std::to_string(screens));
    }
  }
  if (auto v = fault.Find("from")) f.from = v->IntIn(1, std::numeric_limits<int64_t>::max());
  if (auto v = fault.Find("times")) f.times = v->IntIn(1, std::numeric_limits<int64_t>::max());
  return f;
}

// Every key is optional, and one left out keeps the default from ScreenSetup.
ScreenSetup DriverStateJson::ReadScreen(const RigValue& screen) {
  screen.ExpectKeys({"diagnostics", "size_answer", "answer_on_attempt", "mounted_on", "calibration",
                     "boundary", "beep", "drag_delay", "right_click_on_hold", "mouse_mode"});
  ScreenSetup s;
  if (auto v = screen.Find("diagnostics")) s.diagnostics = v->Int<int32_t>();
  // Null means the same as a missing key; it is the form WriteScreen uses for a screen without an
  // answer.
  if (auto v = screen.Find("size_answer"); v && !v->IsNull()) {
    // Items would refuse a non-array too, but its message would not mention the pair or null.
    if (!v->json().is_array()) v->Fail("expected a pair of bytes [byte 3, byte 4] or null");
    std::vector<RigValue> bytes = v->Items(2);
    // Each byte must lie in 0..255; 256 is refused rather than cut down to 0.
    s.size_answer = std::array<uint8_t, 2>{bytes[0].Int<uint8_t>(), bytes[1].Int<uint8_t>()};
  }
  if (auto v = screen.Find("answer_on_attempt")) {
    s.answer_on_attempt = static_cast<int>(v->IntIn(1, std::numeric_limits<int32_t>::max()));
  }
  if (auto v = screen.Find("mounted_on"); v && !v->IsNull()) {
    s.mounted_on = static_cast<int>(v->IntIn(0, std::numeric_limits<int32_t>::max()));
  }
  if (auto v = screen.Find("calibration")) ReadBlock(*v, kCalibrationFields, s.calibration);
  if (auto v = screen.Find("boundary")) ReadBlock(*v, kBoundaryFields, s.boundary);
  if (auto v = screen.Find("beep")) ReadBlock(*v, kBeepFields, s.beep);
  if (auto v = screen.Find("drag_delay")) ReadWords(*v, s.drag_delay.Words);
  if (auto v = screen.Find("right_click_on_hold")) ReadWords(*v, s.right_click_on_hold.Words);
  if (auto v = screen.Find("mouse_mode")) s.mouse_mode = v->Int<uint16_t>();
  return s;
}

nlohmann::ordered_json DriverStateJson::Write(const DriverSetup& setup) {
  nlohmann::ordered_json driver = nlohmann::ordered_json::object();
  if (!setup.installed) {
    // Nothing else may be written here, since ReadNotInstalled refuses any other key beside a
    // false "installed".
    driver["installed"] = false;
    return driver;
  }
  // An installed driver is written without "installed", which reads back as true.
  driver["screen_info_result"] = setup.screen_info_result;
  nlohmann::ordered_json screens = nlohmann::ordered_json::array();
  for (const ScreenSetup& screen : setup.screens) screens.push_back(WriteScreen(screen, true));
  driver["screens"] = std::move(screens);
  if (!setup.faults.empty()) {
    nlohmann::ordered_json faults = nlohmann::ordered_json::array();
    for (const DriverFault& fault : setup.faults) {
      nlohmann::ordered_json f = {{"call", fault.call}, {"status", fault.status}};
      // An unset screen is left out, not written as null: ReadFault expects an integer whenever
      // the key is there. The same holds for times.
      if (fault.screen) f["screen"] = *fault.screen;
      f["from"] = fault.from;
      if (fault.times) f["times"] = *fault.times;
      faults.push_back(std::move(f));
    }
    driver["faults"] = std::move(faults);
  }
  return driver;
}

nlohmann::ordered_json DriverStateJson::WriteScreens(const std::vector<ScreenSetup>& screens) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const ScreenSetup& screen : screens) array.push_back(WriteScreen(screen, false));
  return array;
}

// The flag adds the four keys on how the hardware answers and where it is mounted; the settings
// blocks and the mouse mode are written either way.
nlohmann::ordered_json DriverStateJson::WriteScreen(const ScreenSetup& screen, bool with_hardware) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (with_hardware) {
    object["diagnostics"] = screen.diagnostics;
    object["size_answer"] =
        screen.size_answer
            ? nlohmann::ordered_json::array({(*screen.size_answer)[0], (*screen.size_answer)[1]})
            : nlohmann::ordered_json(nullptr);
    object["answer_on_attempt"] = screen.answer_on_attempt;
    object["mounted_on"] = screen.mounted_on ? nlohmann::ordered_json(*screen.mounted_on) : nullptr;
  }
  object["calibration"] = WriteBlock(kCalibrationFields, screen.calibration);
  object["boundary"] = WriteBlock(kBoundaryFields, screen.boundary);
  object["beep"] = WriteBlock(kBeepFields, screen.beep);
  object["drag_delay"] = WriteWords(screen.drag_delay.Words);
  object["right_click_on_hold"] = WriteWords(screen.right_click_on_hold.Words);
  object["mouse_mode"] = screen.mouse_mode;
  return object;
}

}  // namespace sim
