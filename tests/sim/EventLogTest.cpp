/*
 * Checks how EventLog stamps and hands on events and how an Event writes itself as a transcript
 * line. Record takes the time from the Clock the log was built on, stores the event and calls the
 * listener in the order of recording. The transcript test fills events by hand and needs no log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/EventLog.h"

namespace sim {
namespace {

TEST(EventLogTest, StampsEventsWithTheVirtualTimeAndTellsTheListener) {
  Clock clock;
  EventLog log(clock);
  std::vector<std::string> heard;
  log.SetListener([&](const Event& event) { heard.push_back(event.what); });
  clock.Advance(1500);
  Event dialog;
  // A time set by the caller is overwritten: the event is stored with the clock's 1500, not 99.
  dialog.t = 99;
  dialog.what = "dialog";
  log.Record(dialog);
  clock.AdvanceTo(1000);  // the past: no change
  Event progress;
  progress.what = "progress";
  log.Record(progress);
  ASSERT_EQ(log.All().size(), 2u);
  EXPECT_EQ(log.All()[0].t, 1500);
  EXPECT_EQ(log.All()[1].t, 1500);
  EXPECT_EQ(heard, (std::vector<std::string>{"dialog", "progress"}));
  EXPECT_EQ(log.OfKind("progress").size(), 1u);
}

Event Make(int64_t t, const std::string& what) {
  Event event;
  event.t = t;
  event.what = what;
  return event;
}

TEST(EventLogTest, TranscriptLines) {
  Event progress = Make(2000, "progress");
  progress.template_id = 102;
  progress.control = 1010;
  progress.pos = 20;
  Event dialog = Make(0, "dialog");
  dialog.template_id = 102;
  dialog.caption = "Loader";
  dialog.visible = std::vector<int>{1010};
  dialog.progress = 10;
  Event box = Make(12345, "message_box");
  box.caption = "C";
  box.text = "a\nb";
  Event prompt = Make(1, "prompt_end");
  prompt.display = 0;
  prompt.result = 0;
  prompt.point = ui::Point{7, -5};

  struct Case {
    Event event;
    std::string line;
  };
  // Milliseconds become seconds with three decimals, right-aligned, so 12345 gives 12.345. The
  // newline in the box's text is written as a backslash and an n, which keeps an event on one
  // line.
  const std::vector<Case> cases = {
      {progress, "    2.000 s  progress 1010 -> 20"},
      {dialog, "    0.000 s  dialog 102 \"Loader\" visible [1010] progress 10"},
      {box, "   12.345 s  message box \"C\": \"a\\nb\""},
      {prompt, "    0.001 s  touch prompt on display 0 ends with 0, touched at 7,-5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.event.TranscriptLine(), c.line);
}

}  // namespace
}  // namespace sim
