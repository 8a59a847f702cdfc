#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "loader/LoadObserver.h"
#include "sim/EventLog.h"

namespace touchrig {

// The offsets Pelmar's loads kept from the driver rather than took from the file: each as a line
// of the transcript, and the last load's per screen for the result.
class KeptOffsets : public loader::LoadObserver {
 public:
  explicit KeptOffsets(sim::EventLog& events) : events_(events) {}

  void OnOffsetsKept(int32_t screen, bool offsetX, bool offsetY) override;
  // Forgets what earlier loads kept.
  void Clear() { byScreen_.clear(); }
  // By screen index, the names of the offsets kept ("OffsetX", "OffsetY").
  const std::map<int32_t, std::vector<std::string>>& ByScreen() const { return byScreen_; }

 private:
  sim::EventLog& events_;
  std::map<int32_t, std::vector<std::string>> byScreen_;
};

}  // namespace touchrig
