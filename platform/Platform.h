#pragma once

#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Monitors.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/TouchDriver.h"
#include "platform/Ui.h"

namespace platform {

// Every port a program may use; an entry builds one and hands it to what it constructs.
struct Platform {
  TouchDriver& driver;
  Desktop& desktop;
  ui::Ui& ui;
  Files& files;
  Shell& shell;
  Monitors& monitors;
  Registry& registry;
  Processes& processes;
};

}  // namespace platform
