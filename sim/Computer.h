#pragma once

// The whole simulated machine: every port's adapter wired to one clock, one event log and one
// scripted user. A program's entry gets platform() and runs as it would on Windows.

#include <vector>

#include "platform/Platform.h"
#include "sim/Clock.h"
#include "sim/ComputerSetup.h"
#include "sim/EventLog.h"
#include "sim/SimDesktop.h"
#include "sim/SimFiles.h"
#include "sim/SimMonitors.h"
#include "sim/SimProcesses.h"
#include "sim/SimRegistry.h"
#include "sim/SimShell.h"
#include "sim/SimUi.h"
#include "sim/TouchInput.h"
#include "sim/driver/SimTouchDriver.h"
#include "sim/driver/TouchDriverModel.h"

namespace sim {

class Computer {
 public:
  explicit Computer(const ComputerSetup& setup);
  Computer(const Computer&) = delete;
  Computer& operator=(const Computer&) = delete;

  platform::Platform& platform() { return platform_; }
  Clock& clock() { return clock_; }
  EventLog& events() { return events_; }
  SimUi& ui() { return ui_; }
  SimFiles& files() { return files_; }
  SimDesktop& desktop() { return desktop_; }
  SimShell& shell() { return shell_; }
  TouchDriverModel& driver() { return driverModel_; }
  SimTouchDriver& touchDriver() { return touchDriver_; }
  ScriptedUser& user() { return user_; }
  SimMonitors& monitors() { return monitors_; }
  SimRegistry& registry() { return registry_; }
  SimProcesses& processes() { return processes_; }

 private:
  Clock clock_;
  EventLog events_;
  SimFiles files_;
  SimDesktop desktop_;
  SimShell shell_;
  TouchDriverModel driverModel_;
  SimTouchDriver touchDriver_;
  ScriptedUser user_;
  SimUi ui_;
  SimMonitors monitors_;
  TouchInput touchInput_;
  SimRegistry registry_;
  SimProcesses processes_;
  platform::Platform platform_;
};

}  // namespace sim
