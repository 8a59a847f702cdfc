// The list box, drop-down list and edit controls of the simulated window system, and the user's
// selections and typing on them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/loader/DropDownSequence.h"
#include "tests/sim/UiFixture.h"

namespace sim::test {
namespace {

constexpr int kAlignment = 130;
constexpr int kScreenList = 1004;
constexpr int kOffsetXEdit = 1007;
constexpr int kTryButton = 1000;
constexpr int kReport = 132;
constexpr int kReportList = 1013;

// Builds selecting and typing steps that fall due after 100 ms, and reads a control's state
// straight from the simulated window.
class ControlsTest : public UiFixture {
 protected:
  static UserStep Select(int templateId, int control, int32_t index) {
    UserStep step = Step(UserStep::On::kDialog, templateId, 100, UserStep::Action::kSelect);
    step.control = control;
    step.index = index;
    return step;
  }
  static UserStep Type(int control, std::string text) {
    UserStep step = Step(UserStep::On::kDialog, kAlignment, 100, UserStep::Action::kType);
    step.control = control;
    step.text = std::move(text);
    return step;
  }
  // Both lookups are dereferenced unchecked, so call this only while the dialog's window exists
  // and with an id from its template.
  const SimControl& ControlOf(const TestDialog& dialog, int id) const {
    return *ui.Window(dialog.Window())->FindControl(id);
  }
};

TEST_F(ControlsTest, UserSelectionNotifiesTheDialog) {
  struct Case {
    std::string name;
    int templateId;
    int control;
    int32_t index;
    bool disabled;
    // The index selected after the step, where -1 means that nothing is selected.
    int selected;  // afterwards
    bool notified;
  };
  // The drop-down gets items 0 and 1, so index 2 in NoSuchItem is the first one out of range. The
  // refused cases keep -1 and send no notification.
  const std::vector<Case> cases = {
      {"DropDown", kAlignment, kScreenList, 1, false, 1, true},
      {"NotifyingList", kReport, kReportList, 0, false, 0, true},
      {"NoSuchItem", kAlignment, kScreenList, 2, false, -1, false},
      {"DisabledDropDown", kAlignment, kScreenList, 1, true, -1, false},
      {"NotAList", kAlignment, kTryButton, 0, false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script({Select(c.templateId, c.control, c.index), Escape(c.templateId, 100)});
    TestDialog dialog(ui, c.templateId);
    dialog.onInit = [&](TestDialog& d) {
      ui.InsertComboItem(d.Window(), kScreenList, 0, "first");
      ui.InsertComboItem(d.Window(), kScreenList, 1, "second");
      ui.AddListLine(d.Window(), kReportList, "line");
      if (c.disabled) ui.EnableControl(d.Window(), c.control, false);
    };
    // Neither an index nor the -1 of an empty selection, so a probe that never ran fails the check
    // below.
    int selected = -2;
    // Steps follow one another: the selection comes 100 ms into the run and Escape at 200. The
    // probe at 150 sees the result while the window still exists. The time is relative because the
    // clock runs on from case to case.
    ui.At(clock.Now() + 150, [&] { selected = ControlOf(dialog, c.control).selection; });
    dialog.DoModal();
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(dialog.selections, c.notified ? std::vector<int>{c.control} : std::vector<int>{});
    // A selection the control refuses still counts as a step done.
    EXPECT_EQ(user.StepsDone(), 2u);
  }
}

TEST_F(ControlsTest, DropDownKeepsInsertedPositionsAndProgramSelectionIsSilent) {
  Script({Escape(kAlignment, 100)});
  TestDialog dialog(ui, kAlignment);
  std::vector<std::string> items;
  std::vector<int> selections;
  dialog.onInit = [&](TestDialog& d) {
    selections = testing_support::FillDropDown(ui, d.Window(), kScreenList);
    // Copied during initialisation, because the window and its controls are gone once DoModal
    // returns.
    items = ControlOf(d, kScreenList).items;
  };
  dialog.DoModal();
  EXPECT_EQ(items, testing_support::kDropDownItems);
  EXPECT_EQ(selections, testing_support::kDropDownSelections);
  EXPECT_TRUE(dialog.selections.empty()) << "the program's own selection is no user's choice";
}

TEST_F(ControlsTest, TypingReplacesAnEditsText) {
  // Typing falls due at 100 and 200 ms and Escape at 300, so the probe at 150 sees only the first
  // text.
  Script(
      {Type(kOffsetXEdit, "-200"), Type(kScreenList, "into a drop-down"), Escape(kAlignment, 100)});
  TestDialog dialog(ui, kAlignment);
  // Gives the edit something to replace: appending would leave "100-200" instead of "-200".
  dialog.onInit = [&](TestDialog& d) { ui.SetControlText(d.Window(), kOffsetXEdit, "100"); };
  std::vector<std::string> read;
  ui.At(clock.Now() + 150, [&] {
    read.push_back(ui.ControlText(dialog.Window(), kOffsetXEdit, 255));
    // The last argument limits the length, so "-200" is cut to "-2".
    read.push_back(ui.ControlText(dialog.Window(), kOffsetXEdit, 2));
  });
  dialog.DoModal();
  EXPECT_EQ(read, (std::vector<std::string>{"-200", "-2"}));
  const std::vector<Event> users = events.OfKind("user");
  ASSERT_EQ(users.size(), 3u);
  // The step on the drop-down is logged with its reason although it changes nothing; index 1 is
  // the second of the three steps.
  EXPECT_EQ(users[1].text, "types \"into a drop-down\" into 1004: it takes no typing");
}

TEST_F(ControlsTest, ListLinesAreRecordedWhenTheirDialogEnds) {
  Script({Escape(kReport, 100)});
  TestDialog dialog(ui, kReport);
  dialog.onInit = [&](TestDialog& d) {
    // Unsorted and with an empty line in the middle, so sorting the lines or dropping blanks would
    // show.
    for (const char* line : {"zebra", "", "apple"}) ui.AddListLine(d.Window(), kReportList, line);
  };
  dialog.DoModal();
  const auto& all = events.All();
  ASSERT_GE(all.size(), 2u);
  // The list is recorded just before the closing dialog_end, which makes it the last event but
  // one. The size check above keeps this index in range.
  const Event& list = all[all.size() - 2];
  EXPECT_EQ(list.what, "list");
  EXPECT_EQ(list.template_id, kReport);
  EXPECT_EQ(list.control, kReportList);
  EXPECT_EQ(list.lines, (std::vector<std::string>{"zebra", "", "apple"})) << "in the order added";
  EXPECT_EQ(all.back().what, "dialog_end");
}

}  // namespace
}  // namespace sim::test
