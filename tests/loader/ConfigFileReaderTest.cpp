#include <gtest/gtest.h>

#include <string>

#include "loader/touch/ConfigFileReader.h"
#include "tests/loader/PelmarRun.h"

namespace {

using loader::ConfigFileReader;
using Base = ConfigFileReader::Base;
using testing_support::PelmarRun;

struct NumberCase {
  std::string text;
  Base base;
  uint32_t value;
};

class ParseNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, ReadsAnUnsigned32BitNumber) {
  EXPECT_EQ(ConfigFileReader::ParseNumber(GetParam().text, GetParam().base), GetParam().value)
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTest,
    testing::Values(NumberCase{"250\r\n", Base::kDecimal, 250},
                    NumberCase{" \t\v\f\r\n+42", Base::kDecimal, 42},
                    NumberCase{"-5", Base::kDecimal, 4294967291u},
                    NumberCase{"-0", Base::kDecimal, 0},
                    NumberCase{"4294967295", Base::kDecimal, 4294967295u},
                    NumberCase{"4294967296", Base::kDecimal, 4294967295u},
                    NumberCase{"-99999999999", Base::kDecimal, 4294967295u},
                    NumberCase{"0x10", Base::kDecimal, 0}, NumberCase{"12abc", Base::kDecimal, 12},
                    NumberCase{"", Base::kDecimal, 0}, NumberCase{"- 5", Base::kDecimal, 0},
                    NumberCase{"1A2b", Base::kHexadecimal, 0x1A2B},
                    NumberCase{"0X1a2B", Base::kHexadecimal, 0x1A2B},
                    NumberCase{"-0x1", Base::kHexadecimal, 0xFFFFFFFF},
                    NumberCase{"0xg", Base::kHexadecimal, 0},
                    NumberCase{"0x", Base::kHexadecimal, 0},
                    NumberCase{"FFFFFFFF", Base::kHexadecimal, 0xFFFFFFFF},
                    NumberCase{"100000000", Base::kHexadecimal, 0xFFFFFFFF},
                    NumberCase{"00000000000000000000012", Base::kHexadecimal, 0x12}));

class ReaderTest : public testing::Test {
 protected:
  void Write(const std::string& content) {
    ASSERT_TRUE(run.Computer().files().WriteFile(kPath, content));
  }
  platform::Files& files() { return run.Computer().platform().files; }

  static constexpr char kPath[] = "C:\\TOUCHCFG.TXT";
  PelmarRun run;
};

TEST_F(ReaderTest, StatusTellsOpenedFoundAndNotFound) {
  ConfigFileReader missing(files(), kPath);
  EXPECT_EQ(missing.Status, ConfigFileReader::kNotOpen);
  EXPECT_EQ(missing.FindKey("Frequency"), ConfigFileReader::kNotOpen);
  EXPECT_FALSE(missing.ReadValue("Frequency", Base::kDecimal));

  Write("Frequency=100\r\n");
  ConfigFileReader file(files(), kPath);
  EXPECT_EQ(file.Status, ConfigFileReader::kFound);
  EXPECT_TRUE(file.ReadValue("Frequency", Base::kDecimal));
  EXPECT_EQ(file.Value, 100u);
  EXPECT_EQ(file.ValueText, "100\r\n");
  EXPECT_FALSE(file.ReadValue("Duration", Base::kDecimal));
  EXPECT_EQ(file.Status, ConfigFileReader::kNotFound);
  EXPECT_EQ(file.Value, 100u) << "a failed lookup keeps the last value";
}

// Lines are read in large blocks; a line that spans two of them, long or short, reads whole.
TEST_F(ReaderTest, LinesAcrossReadBlocksReadWhole) {
  constexpr size_t kBlock = 64 * 1024;
  std::string content;
  while (content.size() < kBlock - 6) content += "; filler line\r\n";
  content.resize(kBlock - 6, ';');
  content += "\nFrequency=4242\r\n";  // starts 5 bytes before the block's end
  const size_t longStart = 2 * kBlock - 100;
  content.resize(longStart, '\n');
  content += std::string(150, 'x') + "Duration=7\r\nBeeper Function=3";
  Write(content);
  ConfigFileReader file(files(), kPath);
  ASSERT_TRUE(file.ReadValue("Frequency", Base::kDecimal));
  EXPECT_EQ(file.Value, 4242u);
  ASSERT_TRUE(file.ReadValue("Duration", Base::kDecimal));
  EXPECT_EQ(file.Value, 7u);
  ASSERT_TRUE(file.ReadValue("Beeper Function", Base::kDecimal));
  EXPECT_EQ(file.Value, 3u);
}

TEST_F(ReaderTest, EveryLookupSeesTheFileAsItIsNow) {
  Write("Frequency=1\r\n");
  ConfigFileReader file(files(), kPath);
  ASSERT_TRUE(file.ReadValue("Frequency", Base::kDecimal));
  EXPECT_EQ(file.Value, 1u);
  Write("; changed by another program\r\nFrequency=2\r\n");
  ASSERT_TRUE(file.ReadValue("Frequency", Base::kDecimal));
  EXPECT_EQ(file.Value, 2u);
}

}  // namespace
