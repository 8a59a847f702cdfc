/*
 * Checks that a Computer built from a ComputerSetup hands the setup's values on through its ports.
 * The tests fill the setup first, construct the Computer from it, then read back through
 * platform() or accessors such as files() and clock(). Time is virtual, so sleeps and dialogs cost
 * no real waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Computer.h"
#include "sim/Stalled.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestDialog.h"

namespace sim {
namespace {

class ComputerTest : public ::testing::Test {
 protected:
  ComputerSetup MakeSetup() {
    ComputerSetup setup;
    setup.disk_root = root.path();
    return setup;
  }
  test::TempFolder root;
};

TEST_F(ComputerTest, PortsReflectTheSetup) {
  ComputerSetup setup = MakeSetup();
  setup.program_files = std::nullopt;
  setup.argument_text = "DEBUG";
  setup.double_click_width = 8;
  setup.double_click_time = 350;
  setup.files["C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"] = "Beeper Function=1\r\n";
  setup.driver.screens.resize(2);
  Computer computer(setup);
  platform::Platform& platform = computer.platform();

  EXPECT_EQ(platform.shell.ProgramFilesFolder(), std::nullopt);
  EXPECT_EQ(platform.shell.ArgumentText(), "DEBUG");
  EXPECT_EQ(computer.shell().WindowsFolder(), "C:\\Windows");
  EXPECT_EQ(platform.desktop.DoubleClickWidth(), 8);
  // The setup gives no height, so this is the default of 4 beside the width of 8 that was set.
  EXPECT_EQ(platform.desktop.DoubleClickHeight(), 4);
  EXPECT_EQ(platform.desktop.DoubleClickTime(), 350u);
  EXPECT_EQ(computer.files().ReadFile("c:\\program files\\halvotouchworks\\touchcfg.txt"),
            "Beeper Function=1\r\n");
  int32_t count = 0;
  EXPECT_EQ(platform.driver.GetScreenInfo(count), 0);
  EXPECT_EQ(count, 2);
}

TEST_F(ComputerTest, SleepMovesOnlyTheVirtualClock) {
  Computer computer(MakeSetup());
  computer.platform().desktop.Sleep(10'000'000);
  EXPECT_EQ(computer.clock().Now(), 10'000'000);
}

TEST_F(ComputerTest, ScriptedUserAndTimeLimitComeFromTheSetup) {
  ComputerSetup setup = MakeSetup();
  UserStep escape;
  escape.template_id = 102;
  escape.after_ms = 700;
  escape.action = UserStep::Action::kKey;
  escape.key = UserStep::Key::kEscape;
  setup.user = {escape};
  setup.time_limit_ms = 5000;
  Computer computer(setup);

  test::TestDialog dialog(computer.platform().ui, 102);
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  EXPECT_EQ(computer.clock().Now(), 700);
  EXPECT_EQ(computer.events().OfKind("dialog").size(), 1u);

  test::TestDialog busy(computer.platform().ui, 102);
  // The one scripted step is used up by the first dialog, so the repeating timer keeps this one
  // going and nothing closes it. The limit counts from the clock's zero, not from this dialog's
  // opening: the clock stands at 700 and has to stop by 5000.
  busy.onInit = [](test::TestDialog& d) { d.ui().SetTimer(d.Window(), 1, 1000); };
  EXPECT_THROW(busy.DoModal(), Stalled);
  EXPECT_LE(computer.clock().Now(), 5000);
}

}  // namespace
}  // namespace sim
