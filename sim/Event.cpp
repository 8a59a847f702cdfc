/*
 * Formats one event as transcript text. The time comes first, then the kind in `what` selects a
 * fixed phrase or, for kinds without one, a general form that adds a field only when it is set.
 * The fixed phrases put a default in place of most missing fields, so an incomplete event still
 * gives a readable line.
 */
#include "sim/Event.h"

#include <iomanip>
#include <sstream>

namespace sim {

namespace {

// Line breaks are spelled out so that the text stays on one line. Quotes and backslashes are
// copied unchanged, so the result is for reading and cannot be reliably parsed back.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// A space precedes each item but the first: 3 and 5 give "[3 5]", and an empty list gives "[]".
template <typename T>
std::string Joined(const std::vector<T>& items) {
  std::ostringstream out;
  out << "[";
  for (size_t i = 0; i < items.size(); ++i) out << (i ? " " : "") << items[i];
  out << "]";
  return out.str();
}

}  // namespace

std::string Event::TranscriptLine() const {
  std::ostringstream out;
  // 2000 ms prints as "2.000", right-aligned in nine columns. The width applies to this one value,
  // while the fixed notation stays set on the stream.
  out << std::fixed << std::setprecision(3) << std::setw(9) << static_cast<double>(t) / 1000.0
      << " s  ";
  if (what == "dialog") {
    out << "dialog " << template_id.value_or(0) << " " << Quoted(caption.value_or(""))
        << " visible " << Joined(visible.value_or(std::vector<int>{}));
    if (progress) out << " progress " << *progress;
  } else if (what == "progress") {
    out << "progress " << control.value_or(0) << " -> " << pos.value_or(0);
  } else if (what == "message_box") {
    out << "message box " << Quoted(caption.value_or("")) << ": " << Quoted(text.value_or(""));
  } else if (what == "dialog_end") {
    out << "dialog " << template_id.value_or(0) << " ends with " << result.value_or(0);
  } else if (what == "registry") {
    out << "registry " << text.value_or("");
  } else if (what == "prompt") {
    // A missing display shows as "?", so it cannot be mistaken for a display number.
    out << "touch prompt on display " << (display ? std::to_string(*display) : "?");
  } else if (what == "prompt_end") {
    out << "touch prompt on display " << (display ? std::to_string(*display) : "?") << " ends with "
        << result.value_or(0);
    if (point) out << ", touched at " << point->x << "," << point->y;
  } else if (what == "user") {
    out << "user " << text.value_or("");
  } else if (what == "system_command") {
    // Hexadecimal stays in force on the stream, so a decimal number added after this would print
    // wrongly. A command of 61536 reads "0xF060".
    out << "system command 0x" << std::hex << std::uppercase << command.value_or(0);
  } else {
    // Kinds recorded by other parts of the computer: every field they carry.
    out << what;
    if (template_id) out << " template " << *template_id;
    if (display) out << " display " << *display;
    if (control) out << " control " << *control;
    if (pos) out << " pos " << *pos;
    if (caption) out << " caption " << Quoted(*caption);
    if (text) out << " " << Quoted(*text);
    if (command_line) out << " command line " << Quoted(*command_line);
    if (cwd) out << " in " << Quoted(*cwd);
    // Three outcomes: an unset `wait` prints nothing, which differs from a set false.
    if (wait) out << (*wait ? " waiting" : " not waiting");
    if (image) out << " " << *image;
    if (result) out << " result " << *result;
    if (point) out << " at " << point->x << "," << point->y;
    if (lines) {
      // Each line starts with its own line break, so a single event can span several lines of
      // text, with none left open at the end.
      for (const std::string& line : *lines) out << "\n           | " << line;
    }
  }
  return out.str();
}

}  // namespace sim
