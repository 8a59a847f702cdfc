// RigCapture.exe [OUT.json]: writes the computer it runs on as a rig (default: rig.json in the
// current directory). A console program: the technician runs it from a command prompt, which
// shows what it could not read (standard error, one line each) and waits for its exit code. Exit
// code 0 when a rig was written, 1 when not.

#include <cstdio>
#include <string>

#include "platform/win32/Win32Platform.h"
#include "tools/rigcapture/RigCapture.h"

namespace {

void Report(const std::string& line) { std::fprintf(stderr, "RigCapture: %s\n", line.c_str()); }

}  // namespace

int main() {
  platform::Win32Platform platform;

  const std::string output = rigcapture::RigCapture::OutputPath(platform.shell().ArgumentText());
  rigcapture::RigCapture capture(platform.ports());
  const nlohmann::ordered_json rig = capture.Capture();
  for (const std::string& problem : capture.Problems()) Report(problem);

  // C stdio rather than a file stream: iostreams pull every locale facet into a static build,
  // doubling the program's size.
  const std::string text = rigcapture::RigCapture::Text(rig);
  std::FILE* out = std::fopen(output.c_str(), "wb");
  bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    Report("cannot write " + output);
    return 1;
  }
  return 0;
}
