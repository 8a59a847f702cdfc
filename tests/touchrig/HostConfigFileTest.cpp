/*
 * Checks the two separate tests a configuration file from the host goes through. Constructing a
 * HostConfigFile reads the path and leaves either Content() or a reason in Problem(), while the
 * static NotText judges bytes already in memory and returns an empty string for text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/touchrig/HostConfigFile.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace {

using touchrig::HostConfigFile;

struct SizeCase {
  uintmax_t size;
  bool usable;
};

class HostConfigFileSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(HostConfigFileSizeTest, TakesFilesUpToTheLimit) {
  touchrig::TemporaryFolder folder;
  const std::string path = (folder.path() / "NEW.TXT").string();
  std::ofstream(path) << "Frequency=1\n";
  // Growing a file fills it with zero bytes. NotText refuses those, yet Problem() must stay empty
  // at the limit, so size and text are judged apart.
  std::filesystem::resize_file(path, GetParam().size);
  const HostConfigFile file(path);
  EXPECT_EQ(file.Problem().empty(), GetParam().usable) << file.Problem();
  // A file over the limit gives no content at all, not a shortened one.
  EXPECT_EQ(file.Content().size(), GetParam().usable ? GetParam().size : 0u);
}

// The limit is inclusive: kMaxSize passes and one byte more is refused.
INSTANTIATE_TEST_SUITE_P(Bounds, HostConfigFileSizeTest,
                         testing::Values(SizeCase{HostConfigFile::kMaxSize, true},
                                         SizeCase{HostConfigFile::kMaxSize + 1, false}));

struct TextCase {
  std::string name;
  std::string content;
  std::string says;  // "" for text
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class HostConfigFileTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(HostConfigFileTextTest, TellsTextFromOtherBytes) {
  const std::string why = HostConfigFile::NotText(GetParam().content);
  // Searching for an empty string always succeeds, so text cases need an exact comparison.
  if (GetParam().says.empty()) {
    EXPECT_EQ(why, "");
  } else {
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
  }
}

// Bytes 08 and 0E sit just outside the accepted run from tab to carriage return. A zero byte is
// reported by offset in "ab\0", but as UTF-16 when it comes first, before 'F'.
INSTANTIATE_TEST_SUITE_P(
    Contents, HostConfigFileTextTest,
    testing::Values(TextCase{"Plain", "; x\r\n\tFrequency=1\f\v\r\n\x1A", ""},
                    TextCase{"Latin1", "; Fr\xE9quence\r\n", ""},
                    TextCase{"Utf8Mark", "\xEF\xBB\xBF; x\r\n", ""},
                    TextCase{"Nul", std::string("ab\0", 3), "byte 0x00 at offset 2"},
                    TextCase{"ControlBelowTab", "ab\x08", "byte 0x08 at offset 2"},
                    TextCase{"ControlAboveReturn", "ab\x0E", "byte 0x0E at offset 2"},
                    TextCase{"Utf16LittleEndian", "\xFF\xFE;", "UTF-16 (little-endian)"},
                    TextCase{"Utf16BigEndian", "\xFE\xFF", "UTF-16 (big-endian)"},
                    TextCase{"Utf16WithoutMark", std::string("\0F", 2), "UTF-16 (big-endian)"}));

TEST(HostConfigFileTest, AFolderIsNoFile) {
  touchrig::TemporaryFolder folder;
  // The path exists, so the refusal must come from what it names, not from a failed lookup.
  EXPECT_EQ(HostConfigFile(folder.path().string()).Problem(),
            "is a folder, not a configuration file");
}

}  // namespace
