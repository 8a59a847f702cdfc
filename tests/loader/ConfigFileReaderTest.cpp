#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "loader/touch/ConfigFileReader.h"
#include "tests/common/MemoryFiles.h"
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

struct CutCase {
  std::string line;
  std::string name;
  std::optional<std::string> value;
};

class CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutTest, CutsAtRunsOfEquals) {
  const ConfigFileReader::LineCut cut = ConfigFileReader::Cut(GetParam().line);
  EXPECT_EQ(cut.name, GetParam().name);
  EXPECT_EQ(cut.value ? std::optional<std::string>(*cut.value) : std::nullopt, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Lines, CutTest,
                         testing::Values(CutCase{"Duration=250=300\r\n", "Duration", "250"},
                                         CutCase{"==Frequency==5\n", "Frequency", "5\n"},
                                         CutCase{"Frequency=\n", "Frequency", "\n"},
                                         CutCase{"Frequency=", "Frequency", {}},
                                         CutCase{"Frequency\n", "Frequency\n", {}},
                                         CutCase{"=====", "", {}}));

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

struct LengthCase {
  size_t length;       // characters before the line feed, a carriage return included
  std::string ending;  // what ends the setting: "\n", "\r\n" or "\r"
  bool read;           // whether the line is read, or skipped whole
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.length << (c.ending == "\n" ? " LF" : c.ending == "\r" ? " CR" : " CRLF");
}

class LineLengthTest : public ReaderTest, public testing::WithParamInterface<LengthCase> {};

// A name padded so that the setting ends exactly at the line's length. Cut at 254 characters, a
// line of 255 would read 1234: too long, it is skipped whole, and the next line counts.
TEST_P(LineLengthTest, ALineLongerThanTheReaderHoldsIsSkippedWhole) {
  const LengthCase& c = GetParam();
  const std::string setting = "Frequency=12345" + c.ending;
  const std::string line = std::string(c.length + 1 - setting.size(), 'n') + setting;
  ASSERT_EQ(line.size(), c.length + 1);
  Write(line + "Frequency=7\r\n");
  ConfigFileReader file(files(), kPath);
  ASSERT_TRUE(file.ReadValue("Frequency", Base::kDecimal));
  EXPECT_EQ(file.Value, c.read ? 12345u : 7u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LineLengthTest,
                         testing::Values(LengthCase{253, "\n", true}, LengthCase{254, "\n", true},
                                         LengthCase{255, "\n", false},
                                         LengthCase{254, "\r\n", true},
                                         LengthCase{255, "\r\n", false},
                                         LengthCase{254, "\r", true}, LengthCase{255, "\r", false},
                                         LengthCase{1000, "\n", false}));

// Long lines that span two reads: the longest line still reads whole; a longer one is skipped to
// its line feed, and the piece of it that the second read starts with is no line of its own.
TEST_F(ReaderTest, ALongLineAcrossReadBlocksIsSkippedWhole) {
  constexpr size_t kBlock = 64 * 1024;
  std::string content;
  while (content.size() < kBlock - 300) content += "; filler line\r\n";
  content.resize(kBlock - 100, ';');
  content += "\n";
  // 254 characters, the block ends 99 characters into it.
  content += std::string(254 - 17, 'n') + "Beeper Function=3\n";
  const size_t secondBlockEnd = 2 * kBlock;
  content.resize(secondBlockEnd - 244, '\n');
  // 255 characters, the block ends right before "Duration=99".
  content += std::string(150, 'n') + std::string(94, 'm') + "Duration=99\n";
  content += "Frequency=7\n";
  Write(content);
  ASSERT_EQ(content.find("Duration=99"), secondBlockEnd);
  ConfigFileReader file(files(), kPath);
  ASSERT_TRUE(file.ReadValue("Beeper Function", Base::kDecimal));
  EXPECT_EQ(file.Value, 3u);
  EXPECT_FALSE(file.ReadValue("Duration", Base::kDecimal));
  ASSERT_TRUE(file.ReadValue("Frequency", Base::kDecimal));
  EXPECT_EQ(file.Value, 7u);
}

// Lint must see a skipped line whole, also where it spans two reads, its CRLF's return included;
// the load still skips it.
TEST_F(ReaderTest, AnObserverSeesALongLineWhole) {
  struct LongLines : loader::ConfigFileObserver {
    void OnLongLine(size_t number, std::string_view text) override {
      seen += std::to_string(number) + ":" + std::string(text) + "|";
    }
    std::string seen;
  } observer;
  constexpr size_t kBlock = 64 * 1024;
  std::string content(kBlock - 100, ';');
  content += "\n";
  const std::string line = std::string(300, 'n') + "Duration=5";
  content += line + "\r\nDuration=7\r\n";
  Write(content);
  ConfigFileReader file(files(), kPath);
  file.Observe(&observer);
  ASSERT_TRUE(file.ReadValue("Duration", Base::kDecimal));
  EXPECT_EQ(file.Value, 7u);
  EXPECT_EQ(observer.seen, "1:" + std::string(kBlock - 100, ';') + "|2:" + line + "\r|");
}

// An over-long last line without a line feed ends the file like any other skipped line.
TEST_F(ReaderTest, AnOverLongLastLineIsSkippedToo) {
  Write("Frequency=7\n" + std::string(241, 'n') + "Duration=12345");
  ConfigFileReader file(files(), kPath);
  EXPECT_FALSE(file.ReadValue("Duration", Base::kDecimal));
  ASSERT_TRUE(file.ReadValue("Frequency", Base::kDecimal));
  EXPECT_EQ(file.Value, 7u);
}

struct EndingCase {
  std::string name;
  std::string content;
  std::optional<uint32_t> frequency;  // none: not found
  std::optional<uint32_t> duration;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class LineEndTest : public testing::TestWithParam<EndingCase> {};

// Editors end lines with LF, CR LF or a lone CR, and some start the file with a byte-order mark;
// the file reads the same whichever, however the reads cut it.
TEST_P(LineEndTest, EveryEditorsFileReadsAlike) {
  const EndingCase& c = GetParam();
  for (size_t readSize : {size_t{1}, size_t{2}, size_t{3}, size_t{64 * 1024}}) {
    // Every line end and the byte-order mark straddle two reads somewhere.
    testing_support::MemoryFiles files(c.content, readSize);
    ConfigFileReader file(files, "C:\\TOUCHCFG.TXT");
    for (auto [key, expected] : {std::pair{"Frequency", c.frequency}, {"Duration", c.duration}}) {
      const bool found = file.ReadValue(key, Base::kDecimal);
      EXPECT_EQ(found ? std::optional(file.Value) : std::nullopt, expected)
          << key << ", reads of " << readSize;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEndTest,
    testing::Values(
        EndingCase{"LineFeeds", "Frequency=5\nDuration=7\n", 5, 7},
        EndingCase{"ReturnsAndLineFeeds", "Frequency=5\r\nDuration=7\r\n", 5, 7},
        EndingCase{"LoneReturns", "Frequency=5\rDuration=7\r", 5, 7},
        EndingCase{"LoneReturnsWithoutLastEnd", "Duration=7\rFrequency=5", 5, 7},
        EndingCase{"MixedEnds", "Frequency=5\rDuration=7\r\nBeeper Function=1\n", 5, 7},
        EndingCase{"ReturnBeforeReturnLineFeed", "Frequency=5\r\r\nDuration=7\r", 5, 7},
        EndingCase{"BlankLoneReturnLines", "\r\r;Duration=1\rFrequency=5\r\rDuration=7", 5, 7},
        EndingCase{"CommentAfterLoneReturn", "Frequency=5\r;Duration=1\r", 5, std::nullopt},
        EndingCase{"ByteOrderMarkBeforeComment",
                   "\xEF\xBB\xBF;Frequency=1\r\nFrequency=5\r\nDuration=7\r\n", 5, 7},
        EndingCase{"ByteOrderMarkBeforeSetting",
                   "\xEF\xBB\xBF"
                   "Frequency=5\nDuration=7",
                   5, 7},
        EndingCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", std::nullopt, std::nullopt},
        EndingCase{"PartOfAMark", "\xEF\xBB;Frequency=1\nFrequency=5", 1, std::nullopt},
        EndingCase{"MarkOnlyAtTheStart", "Duration=7\n\xEF\xBB\xBF;Frequency=5\n", 5, 7}));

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
