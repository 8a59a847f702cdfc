/*
 * Checks that SimTouchDriver passes each call on to the model and records it in a log. Both tests
 * make calls through the driver and then compare Calls(), which lists them in order with time,
 * operation name, screen and status. Time comes from a Clock that the test advances by hand, so
 * the expected stamps are exact. The two tests together cover each logged name once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/driver/SimTouchDriver.h"

namespace sim {
namespace {

TEST(SimTouchDriver, ForwardsToTheModelAndLogsEachCallWithItsVirtualTime) {
  ScreenSetup screen;
  screen.beep.Frequency = 1200;
  TouchDriverModel model(DriverSetup{0, {screen}, {}});
  Clock clock;
  SimTouchDriver driver(model, clock);

  int32_t count = 0;
  EXPECT_EQ(driver.GetScreenInfo(count), 0);
  EXPECT_EQ(count, 1);
  clock.Advance(40);
  halvo::Beep beep{};
  EXPECT_EQ(driver.GetBeep(beep, 0), 0);
  EXPECT_EQ(beep.Frequency, 1200);
  clock.Advance(2000);
  halvo::Boundary boundary{1023, 0, 767, 0, {}, 2};
  EXPECT_EQ(driver.SetTouchBoundary(boundary, 0), 0);
  EXPECT_EQ(model.Screens()[0].boundary.MaxX, 1023);
  // Screen 4 does not exist, yet the refused call has to appear in the log, with its status.
  EXPECT_NE(driver.SetBeep(beep, 4), 0);
  halvo::TouchSetPacket packet{0, {'u', 'S', 0, 0, 0, 0, 0, 0}};
  // The packet calls take no screen argument; the log gets theirs from the packet's Screen member,
  // here 0.
  driver.SendTouchsetCommand(packet);
  driver.GetTouchsetResponse(packet);

  // Times are running sums: 40, then 40 + 2000 = 2040 for all later calls, because calls
  // themselves take no time. The screen count query belongs to no screen and is logged with -1.
  // Entries without a fourth value expect status 0.
  const std::vector<DriverCall> expected = {
      {0, "HalvoGetScreenInfo", -1},
      {40, "HalvoGetBeep", 0},
      {2040, "HalvoSetTouchBoundary", 0},
      {2040, "HalvoSetBeep", 4, TouchDriverModel::kNoSuchScreen},
      {2040, "HalvoIF_SendTouchsetCommand", 0},
      {2040, "HalvoIF_GetTouchsetResponse", 0},
  };
  EXPECT_EQ(driver.Calls(), expected);
}

// Only the names matter here, so the results are ignored. The diagnostics call carries the
// HalvoIF_ prefix, unlike the other nine.
TEST(SimTouchDriver, NamesEveryOperationAsTheDriversFunction) {
  TouchDriverModel model(DriverSetup{0, {ScreenSetup{}}, {}});
  Clock clock;
  SimTouchDriver driver(model, clock);
  halvo::Calibration calibration{};
  halvo::Boundary boundary{};
  halvo::DragDelay drag{};
  halvo::RightClickOnHold hold{};
  halvo::DiagnosticsBuffer diagnostics{};
  uint16_t mode = 0;
  driver.GetTouchBoundary(boundary, 0);
  driver.GetDragDelay(drag, 0);
  driver.SetDragDelay(drag, 0);
  driver.GetMouseMode(mode, 0);
  driver.SetMouseMode(mode, 0);
  driver.GetRightClickOnHold(hold, 0);
  driver.SetRightClickOnHold(hold, 0);
  driver.GetCalibrationData(calibration, 0);
  driver.SetCalibrationData(calibration, 0);
  driver.GetDiagnosticsData(diagnostics, 0);

  std::vector<std::string> names;
  for (const DriverCall& call : driver.Calls()) names.push_back(call.operation);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "HalvoGetTouchBoundary", "HalvoGetDragDelay", "HalvoSetDragDelay",
                       "HalvoGetMouseMode", "HalvoSetMouseMode", "HalvoGetRightClickOnHold",
                       "HalvoSetRightClickOnHold", "HalvoGetCalibrationData",
                       "HalvoSetCalibrationData", "HalvoIF_GetDiagnosticsData"}));
}

}  // namespace
}  // namespace sim
