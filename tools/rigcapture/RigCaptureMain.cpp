// RigCapture.exe [OUT.json]: writes the computer it runs on as a rig (default: rig.json in the
// current directory), never over an existing file. A console program: the technician runs it
// from a command prompt, from any folder and as any user, which shows what it could not read
// (standard error, one line each) and waits for its exit code. Exit code 0 when a rig was
// written (or the usage shown), 1 when not.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/SystemFolders.h"
#include "platform/win32/Win32LibrarySearch.h"
#include "platform/win32/Win32LoadedTouchDriver.h"
#include "platform/win32/Win32Ports.h"
#include "tools/rigcapture/RigCapture.h"

namespace {

void Report(const std::string& line) { std::fprintf(stderr, "RigCapture: %s\n", line.c_str()); }

std::string OwnFolder() {
  // Long enough for any path the system gives a module.
  constexpr DWORD kPathLimit = 32768;
  std::string path(kPathLimit, '\0');
  path.resize(GetModuleFileNameA(nullptr, path.data(), kPathLimit));
  return path.substr(0, path.find_last_of("\\/"));
}

// The driver's folder under Program Files first: only administrators can write there, so what
// is found there is what Pelmar runs with. Then the program's own folder, for a driver kept
// elsewhere.
std::vector<std::string> DriverFolders(platform::Shell& shell) {
  std::vector<std::string> folders;
  if (const std::optional<std::string> programFiles = shell.ProgramFilesFolder()) {
    folders.push_back(common::DriverFolderIn(*programFiles));
  }
  folders.push_back(OwnFolder());
  return folders;
}

// Writes `text` into a new file; false with the reason when the file exists or cannot be
// written.
bool WriteNew(const std::string& path, const std::string& text, std::string& why) {
  // C stdio rather than a file stream: iostreams pull every locale facet into a static build,
  // doubling the program's size. O_EXCL: an earlier rig is never overwritten.
  const int fd =
      _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    why = errno == EEXIST ? path + " exists already; name another file: RigCapture.exe OTHER.json"
                          : "cannot write " + path;
    return false;
  }
  std::FILE* out = _fdopen(fd, "wb");
  if (out == nullptr) {
    _close(fd);
    why = "cannot write " + path;
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0) written = false;
  if (!written) why = "cannot write " + path;
  return written;
}

}  // namespace

int main() {
  platform::LimitLibrarySearch();
  platform::Win32LoadedTouchDriver driver(platform::Win32LoadedTouchDriver::Binding::kQueries);
  platform::Win32Ports platform(driver, platform::Win32Processes::OpenRights::kQueryOnly);

  const rigcapture::RigCapture::Command command =
      rigcapture::RigCapture::Parse(platform.shell().ArgumentText());
  using Kind = rigcapture::RigCapture::Command::Kind;
  if (command.kind == Kind::kUsage) {
    std::fputs(rigcapture::RigCapture::kUsage, stdout);
    return 0;
  }
  if (command.kind == Kind::kRefused) {
    Report("more than one output path; quote a path that holds blanks");
    std::fputs(rigcapture::RigCapture::kUsage, stderr);
    return 1;
  }

  const bool loaded = driver.Load(DriverFolders(platform.shell()));
  rigcapture::RigCapture capture(platform.ports(), {loaded, driver.Description()});
  const nlohmann::ordered_json rig = capture.Capture();
  for (const std::string& problem : capture.Problems()) Report(problem);

  std::string why;
  if (!WriteNew(command.output, rigcapture::RigCapture::Text(rig), why)) {
    Report(why);
    return 1;
  }
  return 0;
}
