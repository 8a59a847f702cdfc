#include "loader/StartupOptions.h"

#include "common/PathBuffer.h"

namespace loader {
namespace {

// Piece `wanted` (0-based) of the text split at '=', where a run of '=' is one separator and
// separators at the start open no empty piece.
std::optional<std::string> PieceBetweenEquals(const std::string& text, int wanted) {
  size_t begin = text.find_first_not_of('=');
  for (int piece = 0; begin != std::string::npos; ++piece) {
    const size_t end = text.find('=', begin);
    if (piece == wanted) return text.substr(begin, end == std::string::npos ? end : end - begin);
    if (end == std::string::npos) break;
    begin = text.find_first_not_of('=', end);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ConfigPathOption(const std::string& argumentText) {
  if (argumentText.find("CONFIG=") == std::string::npos) return std::nullopt;
  // An option that gives no usable path counts as absent, so the default file is read: an
  // argument string too long for the working buffer (cutting it would name another file), or
  // nothing but '=' after the option.
  if (!common::FitBuffer(argumentText, kArgumentBufferSize)) return std::nullopt;
  std::optional<std::string> path = PieceBetweenEquals(argumentText, 1);
  if (!path) return std::nullopt;
  return common::FitBuffer(*path, kConfigPathBufferSize);
}

bool DebugOption(const std::string& argumentText) {
  return argumentText.find("DEBUG") != std::string::npos;
}

}  // namespace loader
