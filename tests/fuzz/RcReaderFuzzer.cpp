// libFuzzer target: arbitrary bytes as a resource script beside Pelmar.rc, so that its
// #include "resource.h" resolves. A bad script must be refused with an RcError; a script read
// must make a template table.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "tools/rcgen/CppWriter.h"
#include "tools/rcgen/RcError.h"
#include "tools/rcgen/RcReader.h"

namespace {

using fuzz::Check;

void CheckRefusal(const rcgen::RcError& error) {
  Check(error.Line() >= 0, "a refusal names a line");
  Check(!error.File().empty(), "a refusal names a file");
}

void CheckScript(const rcgen::ResourceScript& script) {
  std::set<int> dialogs;
  for (const rcgen::RcDialog& dialog : script.dialogs) {
    Check(dialog.id >= 0 && dialog.id <= 0xFFFF, "a dialog id is 16-bit");
    Check(dialogs.insert(dialog.id).second, "a dialog is defined once");
  }
  std::set<int> strings;
  for (const rcgen::RcString& entry : script.strings) {
    Check(strings.insert(entry.id).second, "a string is defined once");
  }
  const std::string code =
      rcgen::CppWriter::Write(script, "fuzz.rc", "FuzzResources", "sim/FuzzResources.h");
  Check(code.find("FuzzResources()") != std::string::npos, "the table's function is written");
  // Every text reaches the source as an escaped literal, so the source is plain lines.
  for (char c : code) {
    Check(c == '\n' || (c >= ' ' && c <= '~'), "the source is printable text");
  }
}

// The folder's files, read once: reading them from disk for every input took a fifth of the run.
// A name that is not one of them (after resolving "." and repeated separators) still goes to the
// disk, so a missing file is refused as the real reader refuses it.
std::optional<std::string> ReadIncluded(const std::filesystem::path& path) {
  static const std::map<std::filesystem::path, std::string> folder = [] {
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SUITE_RC_FOLDER)) {
      std::optional<std::string> text = rcgen::RcPreprocessor::ReadFromDisk(entry.path());
      if (text) files.emplace(entry.path().lexically_normal(), std::move(*text));
    }
    return files;
  }();
  const auto found = folder.find(path.lexically_normal());
  if (found != folder.end()) return found->second;
  return rcgen::RcPreprocessor::ReadFromDisk(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Text(data, size));
  // An #include may name any file of the machine; the fuzzer reads none outside the folder.
  if (text.find("..") != std::string::npos || text.find("\"/") != std::string::npos) return 0;
  rcgen::ResourceScript script;
  if (fuzz::OnlyThrows<rcgen::RcError>(
          [&] {
            script = rcgen::RcReader::ReadText(text, "fuzz.rc", SUITE_RC_FOLDER, ReadIncluded);
          },
          CheckRefusal)) {
    CheckScript(script);
  }
  return 0;
}
