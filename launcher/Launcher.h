#pragma once

#include <cstddef>

#include "platform/Processes.h"
#include "platform/Shell.h"

namespace launcher {

// video: starts Pelmar with the touch driver's folder as its current directory and ends at once.
class Launcher {
 public:
  // The launcher's folder buffers hold this much, terminating zero included.
  static constexpr size_t kBufferSize = 256;

  Launcher(platform::Shell& shell, platform::Processes& processes)
      : shell_(shell), processes_(processes) {}
  // Always 0: nothing is reported.
  int Run();

 private:
  platform::Shell& shell_;
  platform::Processes& processes_;
};

}  // namespace launcher
