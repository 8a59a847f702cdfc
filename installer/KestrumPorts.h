#pragma once

#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Ui.h"

namespace installer {

// The ports Kestrum uses. It takes no touch driver: it runs before the driver is installed, so
// its executable must not depend on the driver's libraries.
struct KestrumPorts {
  platform::Shell& shell;
  platform::Registry& registry;
  platform::Processes& processes;
  ui::Ui& ui;
};

}  // namespace installer
