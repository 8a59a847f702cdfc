/*
 * Checks in what order timers come due and what re-arming does to a due time, on clock values the
 * tests pass in.
 */
#include <gtest/gtest.h>

#include "sim/TimerQueue.h"

namespace sim {
namespace {

TEST(TimerQueueTest, EarliestFirstAndTiesInStartOrder) {
  TimerQueue timers;
  timers.Set(2, 1, 300, 0);
  // Due at 200 + 100 = 300 like the other two, so only the order of the Set calls decides.
  timers.Set(1, 5, 100, 200);
  timers.Set(3, 1, 300, 0);
  auto next = timers.Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->window, 2u);
  EXPECT_EQ(next->time, 300);
  timers.Kill(2, 1);
  EXPECT_EQ(timers.Next()->window, 1u);  // 300 too, started before window 3's
  timers.KillAll(1);
  EXPECT_EQ(timers.Next()->window, 3u);
  timers.Kill(3, 1);
  EXPECT_FALSE(timers.Next());
}

TEST(TimerQueueTest, RearmSkipsDueTimesTheClockHasPassed) {
  struct Case {
    int64_t now;
    int64_t expected;
  };
  // Due times keep to multiples of 100: at 350 both 200 and 300 are skipped, and a clock exactly
  // on 200 moves on to 300.
  for (const Case& c : {Case{100, 200}, Case{199, 200}, Case{200, 300}, Case{350, 400}}) {
    TimerQueue timers;
    timers.Set(1, 1, 100, 0);
    timers.Rearm(*timers.Next(), c.now);
    EXPECT_EQ(timers.Next()->time, c.expected) << c.now;
  }
}

TEST(TimerQueueTest, ShortPeriodsAreRaisedToTheMinimum) {
  TimerQueue timers;
  timers.Set(1, 1, 0, 50);
  EXPECT_EQ(timers.Next()->time, 50 + TimerQueue::kMinimumPeriodMs);
}

TEST(TimerQueueTest, RearmOfARestartedTimerKeepsTheRestart) {
  TimerQueue timers;
  timers.Set(1, 1, 100, 0);
  const TimerQueue::Due due = *timers.Next();
  timers.Set(1, 1, 500, 100);  // restarted by its handler's caller
  // The due entry predates the restart, so it must not move the new due time, 100 + 500.
  timers.Rearm(due, 100);
  EXPECT_EQ(timers.Next()->time, 600);
}

}  // namespace
}  // namespace sim
