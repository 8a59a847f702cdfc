#pragma once

#include "loader/display/DisplayStore.h"
#include "platform/Platform.h"

namespace loader {

// Pelmar's application: start-up, the command line, and the one modal run of the main dialog.
class LoaderApp {
 public:
  explicit LoaderApp(platform::Platform& platform) : platform_(platform) {}
  // Runs Pelmar to its end and returns the process exit code (always 0; nothing reads it).
  int Run();

 private:
  platform::Platform& platform_;
  DisplayStore displays_;  // shared by every display table of the run
};

}  // namespace loader
