#include "loader/StartupOptions.h"

#include <optional>

#include "common/PathBuffer.h"
#include "common/SystemFolders.h"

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

// The path the `CONFIG=` option names: the second piece of the argument string split at runs of
// '='. Nothing when the option is absent or gives no usable path.
std::optional<std::string> ConfigPathOption(const std::string& argumentText) {
  if (argumentText.find("CONFIG=") == std::string::npos) return std::nullopt;
  // An option that gives no usable path counts as absent, so the default file is read: nothing
  // but '=' after the option, or an argument string too long for the working buffer (cutting
  // it would name another file).
  if (!common::FitBuffer(argumentText, kArgumentBufferSize)) return std::nullopt;
  std::optional<std::string> path = PieceBetweenEquals(argumentText, 1);
  if (!path) return std::nullopt;
  return common::FitBuffer(*path, kConfigPathBufferSize);
}

}  // namespace

StartupOptions ReadStartupOptions(platform::Shell& shell) {
  const std::string arguments = shell.ArgumentText();
  StartupOptions options;
  if (std::optional<std::string> path = ConfigPathOption(arguments)) {
    options.ConfigPath = std::move(*path);
  } else {
    // Without a driver folder (SystemFolders' rule) the path stays empty: it names no file, so
    // the load keeps the driver's settings.
    const common::SystemFolders folders(shell);
    options.ConfigPath =
        folders.DriverFolderFile("TOUCHCFG.TXT", kConfigPathBufferSize).value_or("");
  }
  options.DebugMode = arguments.find("DEBUG") != std::string::npos;
  return options;
}

}  // namespace loader
