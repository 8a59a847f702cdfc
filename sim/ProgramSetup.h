#pragma once

// What a program on the simulated disk does when it is started.

namespace sim {

struct ProgramSetup {
  enum class Kind {
    kPelmar,  // the suite's programs, run on the same computer
    kKestrum,
    kVideo,
    kIdle,         // ends at once with exit code 0
    kDriverSetup,  // creates the driver's service key, or removes it when its arguments hold "/U"
    kDetector,     // runs until it is terminated
  };

  Kind kind = Kind::kIdle;
  bool install_creates_service = true;    // kDriverSetup
  bool uninstall_removes_service = true;  // kDriverSetup
  bool unkillable = false;                // kDetector: termination is refused

  bool IsSuiteProgram() const {
    return kind == Kind::kPelmar || kind == Kind::kKestrum || kind == Kind::kVideo;
  }
};

}  // namespace sim
