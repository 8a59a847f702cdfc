// libFuzzer target: arbitrary bytes as a rig file. A bad rig must be refused with a RigError that
// names where (a JSON pointer) and why; nothing else may be thrown. A rig taken must be one the
// simulated computer can use.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Monitors.h"
#include "sim/driver/ByteEscapedUtf8.h"
#include "sim/driver/DriverStateJson.h"
#include "sim/driver/RigError.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tools/touchrig/RigLoader.h"

namespace {

using fuzz::Check;

void CheckRefusal(const sim::RigError& error) {
  Check(error.path.empty() || error.path.front() == '/', "a refusal names a JSON pointer");
  Check(!error.why.empty(), "a refusal says why");
}

void CheckRig(const touchrig::Rig& rig) {
  const sim::ComputerSetup& computer = rig.computer;
  // No display at all is a computer whose enumeration finds no monitor.
  for (const sim::DisplaySetup& display : computer.displays) {
    Check(!display.device.empty() &&
              display.device.size() <= platform::MonitorInfo::kDeviceNameLength,
          "a display's device name fits the platform's");
    const int64_t width = static_cast<int64_t>(display.rect.right) - display.rect.left;
    const int64_t height = static_cast<int64_t>(display.rect.bottom) - display.rect.top;
    Check(width > 0 && height > 0, "a display is not empty");
    Check(width <= INT32_MAX && height <= INT32_MAX, "a display's size fits 32 bits");
    Check(display.mode_width > 0 && display.mode_height > 0, "a display's mode is not empty");
  }
  for (const sim::ScreenSetup& screen : computer.driver.screens) {
    Check(!screen.mounted_on || static_cast<size_t>(*screen.mounted_on) < computer.displays.size(),
          "a screen is mounted on a display of the rig");
  }
  for (const sim::UserStep& step : computer.user) {
    if (step.action != sim::UserStep::Action::kTouch || step.touch_mounted) continue;
    Check(static_cast<size_t>(step.touch_screen) < computer.driver.screens.size(),
          "a touch lands on a screen of the driver");
  }
  // The driver part is the driver state file's shape: what it writes, it reads back.
  const nlohmann::ordered_json written = sim::DriverStateJson::Write(computer.driver);
  const nlohmann::json reparsed = nlohmann::json::parse(written.dump());
  Check(sim::DriverStateJson::Write(sim::DriverStateJson::Read(sim::RigValue(reparsed, ""))) ==
            written,
        "the driver written reads back unchanged");
}

// A rig's strings carry any bytes: the codec must take every byte string there and back.
void CheckTextCodec(const std::string& bytes) {
  using sim::ByteEscapedUtf8;
  const std::string encoded = ByteEscapedUtf8::Encode(bytes);
  Check(ByteEscapedUtf8::Decode(encoded) == bytes, "escaped text decodes to its bytes");
  Check(ByteEscapedUtf8::NeedsEscapes(bytes) == (encoded != bytes),
        "text needs escapes exactly when escaping changes it");
  Check(nlohmann::json::parse(ByteEscapedUtf8::JsonString(bytes)).get<std::string>() == encoded,
        "the JSON string of any bytes is valid JSON holding the escaped text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Text(data, size));
  CheckTextCodec(text);
  touchrig::Rig rig;
  if (fuzz::OnlyThrows<sim::RigError>([&] { rig = touchrig::RigLoader::FromText(text); },
                                      CheckRefusal)) {
    CheckRig(rig);
  }
  return 0;
}
