/*
 * Checks the arithmetic of ProgressBarModel: SetPos clamps into the range, while StepIt wraps
 * around it. The setters and StepIt return the value they replace, which the tests compare too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/ProgressBarModel.h"

namespace sim {
namespace {

TEST(ProgressBarModelTest, StartsAsTheControlDoes) {
  const ProgressBarModel bar;
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.Pos(), 0);
  EXPECT_EQ(bar.Step(), 10);
}

TEST(ProgressBarModelTest, SetPosClampsIntoTheRangeAndReturnsTheOldPosition) {
  struct Case {
    int32_t from;
    int32_t set;
    int32_t expected;
  };
  for (const Case& c :
       std::vector<Case>{{0, 50, 50}, {50, 150, 100}, {50, -5, 0}, {20, 100, 100}}) {
    ProgressBarModel bar;
    bar.SetPos(c.from);
    EXPECT_EQ(bar.SetPos(c.set), c.from);
    EXPECT_EQ(bar.Pos(), c.expected) << c.set;
  }
}

TEST(ProgressBarModelTest, StepItWrapsAroundPastEitherEnd) {
  struct Case {
    int32_t pos;
    int32_t step;
    int32_t expected;
  };
  // A step past either end wraps by whole multiples of the range of 100: 90 + 250 = 340 gives 40,
  // and 10 - 20 = -10 gives 90. Reaching 100 exactly stays at 100.
  const std::vector<Case> cases = {
      {10, 26, 36},                  // inside the range
      {90, 10, 100},                 // reaches the maximum exactly
      {95, 10, 5},                   // past the maximum: starts over
      {100, 1, 1},   {90, 250, 40},  // several times round
      {10, -20, 90},                 // below the minimum: from the top
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    ProgressBarModel bar;
    bar.SetPos(c.pos);
    EXPECT_EQ(bar.SetStep(c.step), 10);
    EXPECT_EQ(bar.StepIt(), c.pos);
    EXPECT_EQ(bar.Pos(), c.expected) << c.pos << " + " << c.step;
  }
}

TEST(ProgressBarModelTest, HundredStepsOfOneFillTheBar) {
  ProgressBarModel bar;
  bar.SetStep(1);
  for (int i = 0; i < 100; ++i) bar.StepIt();
  EXPECT_EQ(bar.Pos(), 100);
  // From a full bar the next step goes to 101, which wraps to 1 and not to 0.
  bar.StepIt();
  EXPECT_EQ(bar.Pos(), 1);
}

}  // namespace
}  // namespace sim
