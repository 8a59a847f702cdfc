/*
 * Runs one simulated touch screen through the driver DLLs from start to finish. A setup is saved
 * to a temporary state file, an environment variable points the driver at it, and the exported
 * functions are then called directly. Values prepared in the file must come back from the calls,
 * and the boundary set by a call must come back from the file.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "driver/HalvoApi.h"
#include "driver/StateFile.h"

namespace driver {
namespace {

// Linked by import as Pelmar.exe is: the import libraries name the DLLs and every function.
TEST(DriverImport, CallsReachTheDllsAndTheStateFile) {
  std::string folder(MAX_PATH + 1, '\0');
  // GetTempPathA returns the length without the terminating zero, so the resize drops the unused
  // padding; the path ends in a backslash, which lets the file name follow directly.
  folder.resize(GetTempPathA(MAX_PATH + 1, folder.data()));
  const std::string path =
      folder + "halvo-import-" + std::to_string(GetCurrentProcessId()) + ".json";
  sim::DriverSetup setup;
  setup.screens.resize(1);
  setup.screens[0].diagnostics = halvo::kDiagnosticsUsb;
  setup.screens[0].size_answer = std::array<uint8_t, 2>{53, 42};
  ASSERT_TRUE(StateFile(path).Save(setup));
  // Has to come before the first driver call, which would otherwise not find this file.
  SetEnvironmentVariableA(StateFile::kEnvironmentVariable, path.c_str());

  int32_t count = 0;
  EXPECT_EQ(HalvoGetScreenInfo(nullptr, &count), 0);
  EXPECT_EQ(count, 1);
  halvo::DiagnosticsBuffer diagnostics{};
  EXPECT_EQ(HalvoIF_GetDiagnosticsData(&diagnostics, 0), 0);
  EXPECT_EQ(diagnostics.Interface, halvo::kDiagnosticsUsb);
  halvo::TouchSetPacket packet{0, {'u', 'C', 0, 0, 0, 0, 0, 0}};
  EXPECT_EQ(HalvoIF_SendTouchsetCommand(&packet), 0);
  // The same packet takes the answer: byte 3 was sent as 0, so the 53 checked next can only come
  // from size_answer.
  EXPECT_EQ(HalvoIF_GetTouchsetResponse(&packet), 0);
  EXPECT_EQ(packet.Bytes[3], 53);
  // Fields are filled by position: the third, 766, is read back below as MaxY.
  const halvo::Boundary boundary{1022, 2, 766, 2, {}, 2};
  EXPECT_EQ(HalvoSetTouchBoundary(&boundary, 0), 0);

  const std::optional<sim::DriverSetup> written = StateFile(path).Load();
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->screens[0].boundary.MinX, 2);
  EXPECT_EQ(written->screens[0].boundary.MaxY, 766);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace driver
