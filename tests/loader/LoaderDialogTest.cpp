/*
 * Runs the loader's main dialog on a simulated computer, then checks what the user was shown and
 * what is left on disk. Each test fills run.setup with screens, files, an argument and scripted
 * user steps, calls Run(), and reads back the recorded events, the simulated clock and the files.
 * Setup is finished before Computer() or Run() is first called, and probes that look at the live
 * dialog are scheduled before Run(). Times are simulated milliseconds: discovery takes 40 per
 * screen, so with one screen the dialog comes up at 40 and an undisturbed load reports its last
 * progress at 2040.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "loader/LoaderDialog.h"
#include "loader/resources/resource.h"
#include "tests/loader/PelmarRun.h"

namespace {

using testing_support::PelmarRun;
using testing_support::UsbScreen15;

// Tests plant this file before the run. A run that ends without loading must leave it deleted,
// while a completed load must leave it present and empty.
const std::string kMarker = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran";

sim::UserStep OnMain(sim::UserStep::Action action, int64_t afterMs = 500) {
  return testing_support::OnDialog(IDD_PELMAR_DIALOG, action, afterMs);
}

// Starts from a main dialog step and then replaces the template, so the same helper can also close
// the about box. For the first step of a script the delay counts from when the dialog came up:
// 1500 with one screen ends the run at 40 + 1500.
sim::UserStep Escape(int templateId, int64_t afterMs = 500) {
  sim::UserStep step = OnMain(sim::UserStep::Action::kKey, afterMs);
  step.template_id = templateId;
  step.key = sim::UserStep::Key::kEscape;
  return step;
}

sim::UserStep SystemCommand(uint32_t command) {
  sim::UserStep step = OnMain(sim::UserStep::Action::kSystemCommand);
  step.system_command = command;
  return step;
}

// Keeps the order in which the dialogs came up. An event without a template id becomes 0 rather
// than being dropped, so the list still has one entry per dialog and a comparison fails visibly.
std::vector<int> TemplatesShown(sim::Computer& computer) {
  std::vector<int> templates;
  for (const sim::Event& event : computer.events().OfKind("dialog")) {
    templates.push_back(event.template_id.value_or(0));
  }
  return templates;
}

// The bar's position when the dialog came up, then every change after it.
std::vector<int32_t> ProgressPositions(sim::Computer& computer) {
  std::vector<int32_t> positions;
  const std::vector<sim::Event> dialogs = computer.events().OfKind("dialog");
  // The starting position is recorded with the dialog, not as a progress event, so it has to be
  // added first. Only the first dialog counts, and a run that showed no dialog gives a list
  // without it.
  if (!dialogs.empty() && dialogs[0].progress) positions.push_back(*dialogs[0].progress);
  for (const sim::Event& event : computer.events().OfKind("progress")) {
    // A progress event without a position turns into -1, which matches none of the expected lists.
    positions.push_back(event.pos.value_or(-1));
  }
  return positions;
}

bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(LoaderDialogTest, NormalStartWaitsTwoSecondsThenEnds) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15()};
  run.setup.files[kMarker] = "";

  EXPECT_EQ(run.Run(), 0);

  sim::Computer& computer = run.Computer();
  const std::vector<sim::Event> dialogs = computer.events().OfKind("dialog");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].caption, "Norvik Optimized Configuration Loader");
  EXPECT_EQ(dialogs[0].progress, 10);
  // If the event carried no list of visible controls, the empty list would let the button checks
  // below pass for nothing. The check that the progress bar is visible rules that out.
  const std::vector<int> visible = dialogs[0].visible.value_or(std::vector<int>{});
  EXPECT_TRUE(Contains(visible, IDC_LOAD_PROGRESS));
  for (int button :
       {IDC_LOAD_BUTTON, IDC_ENVIRONMENT_BUTTON, IDC_SETTINGS_BUTTON, IDC_ALIGNMENT_BUTTON}) {
    EXPECT_FALSE(Contains(visible, button)) << button;
  }
  // The last move agrees with the step for a single screen: 20 + 80 = 100.
  EXPECT_EQ(ProgressPositions(computer), (std::vector<int32_t>{10, 20, 100}));
  // Discovery took 40 ms of size query; the timer fires 2 s after the dialog came up.
  EXPECT_EQ(computer.events().OfKind("progress").back().t, 40 + 2000);
  EXPECT_EQ(computer.files().ReadFile(kMarker), "") << "the load ran to its end";
  EXPECT_TRUE(computer.events().OfKind("message_box").empty());
}

// Without a usable Program Files folder Pelmar has no driver folder: it reads no configuration
// and neither deletes nor leaves a marker on the current drive's "\HalvoTouchWorks", where
// anybody may plant them. The load itself still runs with the driver's settings.
TEST(LoaderDialogTest, WithoutAUsableProgramFilesFolderNothingOnTheCurrentDriveIsUsed) {
  const std::string planted = "C:\\HalvoTouchWorks\\";
  // Two kinds of unusable folder: none at all, and a path of 3 + 257 = 260 characters.
  for (const std::optional<std::string>& programFiles :
       {std::optional<std::string>(), std::optional("C:\\" + std::string(257, 'p'))}) {
    SCOPED_TRACE(programFiles.value_or("(none)"));
    PelmarRun run;
    run.setup.program_files = programFiles;
    run.setup.driver.screens = {UsbScreen15()};
    // The driver's own frequency of 1000 differs from the 5 in the planted configuration, so the
    // frequency read back after the run tells which of the two was used.
    run.setup.driver.screens[0].beep = halvo::Beep{1, 1000, 50};
    run.setup.files[planted + "TOUCHCFG.TXT"] = "Frequency=5\r\n";
    // The text matters: a marker written by a load is empty, so finding "planted" afterwards shows
    // that the file was neither deleted nor written over.
    run.setup.files[planted + "Pelmar.ran"] = "planted";

    EXPECT_EQ(run.Run(), 0);

    sim::Computer& computer = run.Computer();
    EXPECT_EQ(computer.driver().Screens()[0].beep.Frequency, 1000);
    EXPECT_EQ(computer.files().ReadFile(planted + "Pelmar.ran"), "planted");
    EXPECT_EQ(ProgressPositions(computer), (std::vector<int32_t>{10, 20, 100}));
  }
}

// No screens, a failed count, and no driver at all (its libraries missing, of the other
// architecture or lacking an operation): one message, the same end.
TEST(LoaderDialogTest, NoScreensShowsTheMessageAndEnds) {
  // In order: a count that succeeds but finds nothing, a count that fails with a nonzero result,
  // and no driver. The screen list is left unset in all three.
  const struct {
    int32_t screenInfoResult;
    bool installed;
  } cases[] = {{0, true}, {1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenInfoResult) + (c.installed ? "" : ", not installed"));
    PelmarRun run;
    run.setup.driver.screen_info_result = c.screenInfoResult;
    run.setup.driver.installed = c.installed;
    // A marker from before must go even though no load follows, so the test starts with one in
    // place.
    run.setup.files[kMarker] = "left by an earlier run";

    EXPECT_EQ(run.Run(), 0);

    sim::Computer& computer = run.Computer();
    const std::vector<sim::Event> boxes = computer.events().OfKind("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "No touch screens were found! Please verify that the touch driver is installed.");
    EXPECT_EQ(boxes[0].caption, "No Touch Screens Found!");
    // The dialog never came up for the user, and no load ran.
    EXPECT_TRUE(computer.events().OfKind("dialog").empty());
    EXPECT_TRUE(computer.events().OfKind("progress").empty());
    EXPECT_FALSE(computer.files().Exists(kMarker));
    // Answered after half a second; no timer was ever started.
    EXPECT_EQ(computer.clock().Now(), 500);
  }
}

TEST(LoaderDialogTest, EscapeBeforeTheLoadEndsWithoutLoading) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15()};
  run.setup.files[kMarker] = "";
  // 1500 ms falls before the 2000 ms timer, so the bar must still stand at its starting 10 when
  // the dialog closes.
  run.setup.user = {Escape(IDD_PELMAR_DIALOG, 1500)};

  run.Run();

  sim::Computer& computer = run.Computer();
  EXPECT_EQ(ProgressPositions(computer), std::vector<int32_t>{10});
  EXPECT_EQ(computer.clock().Now(), 40 + 1500);
  EXPECT_FALSE(computer.files().Exists(kMarker));
}

TEST(LoaderDialogTest, DebugModeShowsTheServiceButtonsAndWaits) {
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15()};
  run.setup.argument_text = "DEBUG";
  // Thirty times the normal two-second wait, so a load that started by itself would show in the
  // progress events. The Escape is what ends this run.
  run.setup.user = {Escape(IDD_PELMAR_DIALOG, 60000)};

  run.Run();

  sim::Computer& computer = run.Computer();
  const std::vector<sim::Event> dialogs = computer.events().OfKind("dialog");
  ASSERT_EQ(dialogs.size(), 1u);
  const std::vector<int> visible = dialogs[0].visible.value_or(std::vector<int>{});
  EXPECT_TRUE(Contains(visible, IDC_LOAD_BUTTON));
  EXPECT_TRUE(Contains(visible, IDC_ENVIRONMENT_BUTTON));
  EXPECT_TRUE(Contains(visible, IDC_ALIGNMENT_BUTTON));
  EXPECT_FALSE(Contains(visible, IDC_SETTINGS_BUTTON));
  // A minute later nothing has happened by itself.
  EXPECT_EQ(ProgressPositions(computer), std::vector<int32_t>{10});
  EXPECT_EQ(computer.clock().Now(), 40 + 60000);
}

TEST(LoaderDialogTest, ProgressStepSharesEightyBetweenTheScreens) {
  struct StepCase {
    size_t screens;
    int32_t step;
  };
  // The step is 80 divided by the number of screens, truncated: 80 / 3 gives 26, 80 / 80 gives 1,
  // and with 81 screens it drops to 0.
  for (const StepCase c : {StepCase{1, 80}, StepCase{3, 26}, StepCase{80, 1}, StepCase{81, 0}}) {
    SCOPED_TRACE(c.screens);
    PelmarRun run;
    run.setup.driver.screens.assign(c.screens, UsbScreen15());
    // Stays empty if the probe finds no dialog or no bar, and the comparison after the run then
    // fails instead of passing on a default number.
    std::optional<int32_t> step;
    sim::Computer& computer = run.Computer();
    // Looks at the bar halfway between the dialog coming up and the load. With 3 screens the
    // dialog appears at 120, the probe runs at 1120 and the timer is due at 2120. The callback
    // runs inside Run(), while the variables it refers to are still alive.
    computer.ui().At(static_cast<int64_t>(40 * c.screens) + 1000, [&computer, &step] {
      const sim::SimWindow* main =
          computer.ui().Window(computer.ui().FindDialog(IDD_PELMAR_DIALOG));
      if (main == nullptr) return;
      const sim::SimControl* bar = main->FindControl(IDC_LOAD_PROGRESS);
      if (bar != nullptr && bar->progress) step = bar->progress->Step();
    });

    run.Run();

    EXPECT_EQ(step, c.step);
  }
}

TEST(LoaderDialogTest, MainTemplateGivesNoSystemMenuToExtend) {
  // The main dialog's template has no system menu, so the about entry is not added; the
  // command still opens the about box when it arrives.
  PelmarRun run;
  run.setup.driver.screens = {UsbScreen15()};
  run.setup.argument_text = "DEBUG";
  run.setup.user = {Escape(IDD_PELMAR_DIALOG, 2000)};
  // The optional separates a probe that did not run from a menu that really has no items; a plain
  // vector would be empty in both cases.
  std::optional<std::vector<sim::SystemMenuItem>> items;
  sim::Computer& computer = run.Computer();
  computer.ui().At(1000, [&computer, &items] {
    items = computer.ui().SystemMenuItems(computer.ui().FindDialog(IDD_PELMAR_DIALOG));
  });

  run.Run();

  ASSERT_TRUE(items.has_value());
  EXPECT_TRUE(items->empty());
}

TEST(LoaderDialogTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
  struct CommandCase {
    uint32_t command;
    bool opensAbout;
  };
  // The accepted range is what remains when the low four bits are ignored: 16, 23 and 31 all
  // reduce to 16, while 15 reduces to 0 and 32 stays 32. Both edges are tested from inside and
  // outside.
  for (const CommandCase c :
       {CommandCase{16, true}, CommandCase{23, true}, CommandCase{31, true}, CommandCase{15, false},
        CommandCase{32, false}, CommandCase{0xF100, false}}) {
    SCOPED_TRACE(c.command);
    PelmarRun run;
    run.setup.driver.screens = {UsbScreen15()};
    run.setup.argument_text = "DEBUG";
    run.setup.user = {SystemCommand(c.command)};
    // The about box has to be closed before the main dialog's own Escape. When none is expected
    // this step is left out, since it would name a dialog that is not there.
    if (c.opensAbout) run.setup.user.push_back(Escape(IDD_ABOUTBOX));
    run.setup.user.push_back(Escape(IDD_PELMAR_DIALOG, 5000));

    run.Run();

    sim::Computer& computer = run.Computer();
    if (c.opensAbout) {
      EXPECT_EQ(TemplatesShown(computer), (std::vector<int>{IDD_PELMAR_DIALOG, IDD_ABOUTBOX}));
      const std::vector<sim::Event> about = computer.events().OfKind("dialog");
      EXPECT_EQ(about.back().caption, "About Norvik Pelmar");
    } else {
      EXPECT_EQ(TemplatesShown(computer), std::vector<int>{IDD_PELMAR_DIALOG});
    }
  }
}

}  // namespace
