#pragma once

#include "loader/LoadObserver.h"
#include "loader/display/DisplayStore.h"
#include "platform/Platform.h"

namespace loader {

// Pelmar's application: start-up, the command line, and the one modal run of the main dialog.
class LoaderApp {
 public:
  // `observer` (may be null) learns of the load; Windows' entry gives none.
  explicit LoaderApp(platform::Platform& platform, LoadObserver* observer = nullptr)
      : platform_(platform), observer_(observer) {}
  // Runs Pelmar to its end and returns the process exit code (always 0; nothing reads it).
  int Run();

 private:
  platform::Platform& platform_;
  LoadObserver* observer_;
  DisplayStore displays_;  // shared by every display table of the run
};

}  // namespace loader
