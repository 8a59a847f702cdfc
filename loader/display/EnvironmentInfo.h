#pragma once

#include "loader/display/DisplayStore.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"

namespace loader {

// The touch environment report: every display with its geometry and every touch screen with its
// type, boundary and calibration, as the platform and the driver give them when it opens.
class EnvironmentInfo : public ui::Dialog {
 public:
  // `displays` is the run's store: filling the report rebuilds the records every table reads.
  EnvironmentInfo(platform::Platform& platform, DisplayStore& displays);

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;

 private:
  // Reads the driver and the displays afresh and writes the report's lines into the list.
  void FillReport();

  platform::Platform& platform_;
  DisplayStore& displays_;
  ui::ListBox ReportList;
};

}  // namespace loader
