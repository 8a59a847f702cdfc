/*
 * Changes the system's double-click width, height and time through Win32Desktop and checks that
 * the same values read back. The fixture saves the current values before each case and writes them
 * back after it, because these settings belong to the system and outlive the test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/Win32Desktop.h"

namespace platform {
namespace {

struct DoubleClick {
  int32_t width;
  int32_t height;
  uint32_t time;
  friend bool operator==(const DoubleClick&, const DoubleClick&) = default;
};

class Win32DesktopTest : public ::testing::TestWithParam<DoubleClick> {
 protected:
  DoubleClick Read() {
    return {desktop_.DoubleClickWidth(), desktop_.DoubleClickHeight(), desktop_.DoubleClickTime()};
  }
  void Write(const DoubleClick& settings) {
    desktop_.SetDoubleClickWidth(settings.width);
    desktop_.SetDoubleClickHeight(settings.height);
    desktop_.SetDoubleClickTime(settings.time);
  }

  void SetUp() override { original_ = Read(); }
  void TearDown() override {
    Write(original_);
    EXPECT_EQ(Read(), original_) << "the system's settings are restored";
  }

  Win32Desktop desktop_;
  DoubleClick original_{};
};

TEST_P(Win32DesktopTest, DoubleClickSettingsReadBackAsSet) {
  // Settings equal to the current ones would let setters that do nothing pass. One differing field
  // is enough here.
  ASSERT_NE(GetParam(), original_) << "a case must change something";
  Write(GetParam());
  EXPECT_EQ(Read(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Settings, Win32DesktopTest,
                         ::testing::Values(DoubleClick{7, 9, 612}, DoubleClick{1, 1, 200},
                                           DoubleClick{32, 24, 900}));

}  // namespace
}  // namespace platform
