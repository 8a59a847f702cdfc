#include <gtest/gtest.h>

#include <string>

#include "loader/touch/HardwareType.h"
#include "loader/touch/TouchScreenRecord.h"

namespace {

using loader::HardwareType;

TEST(HardwareTypeTest, FirstSizeBitAndSerialBeforeUsb) {
  struct Case {
    uint32_t flags;
    std::string code;
    std::string text;
  };
  using namespace loader;
  const Case cases[] = {
      {kSize15 | kUsb, "15", "15\" USB"},
      {kSize12 | kSerial, "12", "12\" RS-232"},
      {kSize19 | kUsb, "19", "19\" USB"},
      // Several size bits: the first in the order 12, 15, 17, 19.
      {kSize17 | kSize15 | kUsb, "15", "15\" USB"},
      {kSize19 | kSize17 | kSerial, "17", "17\" RS-232"},
      // Both interfaces: serial.
      {kSize12 | kSerial | kUsb, "12", "12\" RS-232"},
      // Neither interface: the size text alone, its blank kept.
      {kSize17, "17", "17\" "},
      // No size bit: the size is named unknown and the interface still follows.
      {kSizeNotIdentified, "", "unknown size "},
      {kUsb, "", "unknown size USB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(HardwareType(c.flags).SizeCode(), c.code);
    EXPECT_EQ(HardwareType(c.flags).Text(), c.text);
  }
}

}  // namespace
