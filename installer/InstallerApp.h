#pragma once

#include "installer/KestrumPorts.h"

namespace installer {

// Kestrum's entry: stops the detector, opens its registry key and runs the installation or, with
// "/U" in its argument text, the removal.
class InstallerApp {
 public:
  static constexpr int kDone = 0;
  static constexpr int kNoInstallerKey = 1;
  // The argument text or a folder path does not fit a path buffer: nothing was done.
  static constexpr int kRefused = 2;

  // The detector is asked to end this often, each time given this long to do so, before Kestrum
  // goes on without it ended: a detector that survives termination must not hang the setup.
  static constexpr int kTerminateAttempts = 50;
  static constexpr uint32_t kTerminateWaitMs = 100;

  explicit InstallerApp(const KestrumPorts& ports) : ports_(ports) {}
  // Runs Kestrum to its end and returns its exit code.
  int Run();

 private:
  void StopDetector();

  KestrumPorts ports_;
};

}  // namespace installer
