#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Desktop.h"
#include "platform/TouchDriver.h"

namespace loader {

// A screen's interface, from the driver's diagnostics, and its size, asked of the screen through
// the TouchSet size query (up to three attempts). The load and the rig capture share it, so a
// captured screen answers exactly what Pelmar would have been told.
class HardwareQuery {
 public:
  static constexpr int kAttempts = 3;

  struct Result {
    int32_t diagnostics = 0;  // the word at byte 4 of the diagnostics buffer
    // The recognised answer (response bytes 3 and 4) and the attempt, from 1, that gave it;
    // nothing when no attempt did.
    std::optional<std::array<uint8_t, 2>> size_answer;
    int answer_on_attempt = 0;
    uint32_t flags = 0;  // the HardwareFlags word
  };

  HardwareQuery(platform::TouchDriver& driver, platform::Desktop& desktop)
      : driver_(driver), desktop_(desktop) {}

  Result Run(int32_t screen);

 private:
  platform::TouchDriver& driver_;
  platform::Desktop& desktop_;
};

}  // namespace loader
