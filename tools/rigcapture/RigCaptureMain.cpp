// RigCapture.exe [OUT.json]: writes the computer it runs on as a rig (default: rig.json in the
// current directory). A console program: the technician runs it from a command prompt, which
// shows what it could not read (standard error, one line each) and waits for its exit code. Exit
// code 0 when a rig was written, 1 when not.

#include <cstdio>
#include <fstream>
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

  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << rigcapture::RigCapture::Text(rig);
  out.close();
  if (!out) {
    Report("cannot write " + output);
    return 1;
  }
  return 0;
}
