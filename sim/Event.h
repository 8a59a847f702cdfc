#pragma once

// One thing that happened on the simulated computer, with the fields of its kind. The field
// names follow the result file's keys; `template_id` is the "template" key.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace sim {

struct Event {
  int64_t t = 0;     // virtual milliseconds
  std::string what;  // "dialog", "progress", "message_box", "dialog_end", ...

  std::optional<int> template_id;
  std::optional<std::string> caption;
  std::optional<std::vector<int>> visible;
  std::optional<int32_t> progress;
  std::optional<int> control;
  std::optional<int32_t> pos;
  std::optional<std::string> text;
  std::optional<int32_t> display;
  std::optional<int64_t> result;
  std::optional<ui::Point> point;          // a prompt's press, in its client coordinates
  std::optional<ui::Point> desktop_point;  // the same press on the desktop
  std::optional<std::vector<std::string>> lines;
  std::optional<uint32_t> command;  // system commands
  std::optional<std::string> command_line;
  std::optional<std::string> cwd;
  std::optional<bool> wait;
  std::optional<std::string> image;

  // A readable line for the run's transcript, e.g. "   2.000 s  progress 1010 -> 20".
  std::string TranscriptLine() const;

  friend bool operator==(const Event&, const Event&) = default;
};

}  // namespace sim
