/*
 * Checks the path from a Windows resource script to C++ tables: RcReader parses script text or a
 * file into a ResourceScript of dialogs and strings, and CppWriter turns text into C++ literals.
 * One test reads the script named by PELMAR_RC, another looks up dialogs and strings in the table
 * that sim::PelmarResources() gives. The rest feed small scripts through Read to pin down
 * defaults, style arithmetic, macros and the place and wording of errors, or try a literal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/resources/resource.h"
#include "sim/PelmarResources.h"
#include "tools/rcgen/CppWriter.h"
#include "tools/rcgen/RcError.h"
#include "tools/rcgen/RcReader.h"

namespace rcgen {
namespace {

// The Windows style bits WS_VISIBLE, WS_CHILD, WS_TABSTOP, WS_GROUP and WS_BORDER, as plain
// numbers, so that the expected styles don't depend on the reader's own handling of the names.
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kTabStop = 0x00010000;
constexpr uint32_t kGroup = 0x00020000;
constexpr uint32_t kBorder = 0x00800000;

TEST(RcgenTest, MainDialogOfPelmarRc) {
  const ResourceScript script = RcReader::ReadFile(PELMAR_RC);
  const RcDialog* main = nullptr;
  for (const RcDialog& dialog : script.dialogs) {
    if (dialog.id == IDD_PELMAR_DIALOG) main = &dialog;
  }
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->caption, "Norvik Optimized Configuration Loader");
  EXPECT_EQ(main->font_name, "Arial Black");
  EXPECT_EQ(main->font_size, 10);
  EXPECT_EQ(main->cx, 260);
  EXPECT_EQ(main->cy, 75);
  // WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT | DS_MODALFRAME | DS_SETFOREGROUND | DS_CENTER
  EXPECT_EQ(main->style, 0x90C00AC0u);
  EXPECT_EQ(main->style & 0x00080000u, 0u);  // no system menu box
  EXPECT_EQ(main->exstyle, 0x00040008u);     // WS_EX_TOPMOST | WS_EX_APPWINDOW

  struct Expected {
    int id;
    std::string class_name;
    bool visible;
    int x;
    int y;
  };
  // In the order of the script's statements, since the loop below compares by index; the size is
  // asserted first so that a missing control cannot lead to a read past the end.
  const std::vector<Expected> expected = {
      {IDC_LOAD_BUTTON, "Button", false, 6, 0},
      {IDC_STATIC, "Static", true, 13, 18},
      {IDC_SETTINGS_BUTTON, "Button", false, 134, 0},
      {IDC_ALIGNMENT_BUTTON, "Button", false, 198, 0},
      {IDC_ENVIRONMENT_BUTTON, "Button", false, 70, 0},
      {IDC_LOAD_PROGRESS, "msctls_progress32", true, 43, 42},
  };
  ASSERT_EQ(main->controls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const RcControl& control = main->controls[i];
    EXPECT_EQ(control.id, expected[i].id) << i;
    EXPECT_EQ(control.class_name, expected[i].class_name) << i;
    EXPECT_EQ(control.Visible(), expected[i].visible) << i;
    EXPECT_EQ(control.x, expected[i].x) << i;
    EXPECT_EQ(control.y, expected[i].y) << i;
  }
  EXPECT_EQ(main->controls[0].style, kChild | kTabStop | 0x2000u);  // BS_MULTILINE, not visible
  EXPECT_EQ(main->controls[1].text,
            "Loading the optimized configuration for each attached touch screen.\nPlease wait...");
  EXPECT_EQ(main->controls[1].style, kChild | kVisible | kGroup | 0x1u);   // SS_CENTER
  EXPECT_EQ(main->controls[5].style, kChild | kVisible | kBorder | 0x1u);  // PBS_SMOOTH

  ASSERT_EQ(script.strings.size(), 1u);
  EXPECT_EQ(script.strings[0].id, IDS_ABOUTBOX);
  EXPECT_EQ(script.strings[0].text, "&About Norvik Pelmar...");
}

TEST(RcgenTest, GeneratedTableMatchesTheScript) {
  const sim::ResourceTable& table = sim::PelmarResources();
  const sim::DialogTemplate* about = table.FindDialog(IDD_ABOUTBOX);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->caption, "About Norvik Pelmar");
  ASSERT_EQ(about->controls.size(), 4u);
  EXPECT_EQ(about->controls[0].text, "#128");  // the icon by its resource number
  EXPECT_EQ(about->controls[3].id, 1);         // IDOK
  EXPECT_EQ(table.FindString(IDS_ABOUTBOX), "&About Norvik Pelmar...");
  // An id without a dialog gives null, not the nearest template.
  EXPECT_EQ(table.FindDialog(IDD_MONITOR_ID + 1), nullptr);
}

ResourceScript Read(const std::string& text) { return RcReader::ReadText(text, "test.rc"); }

TEST(RcgenTest, StatementDefaultsAndStyleArithmetic) {
  const ResourceScript script = Read(
      "#define IDD_X 7\n"
      "#define IDC_A (1000 + 2)\n"
      "IDD_X DIALOGEX 1, 2, 30, 40\n"
      "FONT 8, \"MS Shell Dlg\"\n"
      "BEGIN\n"
      "  DEFPUSHBUTTON \"OK\", IDOK, 1, 2, 3, 4\n"
      "  RTEXT \"He said \"\"hi\"\"\", IDC_A, 1, 2, 3, 4, NOT WS_GROUP | SS_NOPREFIX\n"
      "  EDITTEXT 1003, 1, 2, 3, 4, ES_AUTOHSCROLL\n"
      "  LISTBOX 1004, 1, 2, 3, 4\n"
      "  COMBOBOX 1005, 1, 2, 3, 4, CBS_DROPDOWNLIST | WS_VSCROLL\n"
      "  GROUPBOX \"G\", 1006, 1, 2, 3, 4\n"
      "  CONTROL \"\", 1007, \"msctls_progress32\", NOT WS_VISIBLE, 1, 2, 3, 4\n"
      "END\n");
  ASSERT_EQ(script.dialogs.size(), 1u);
  const RcDialog& dialog = script.dialogs[0];
  // The 7 comes through the define IDD_X, as 1002 below comes from the sum in IDC_A.
  EXPECT_EQ(dialog.id, 7);
  // No STYLE: the default popup, plus DS_SETFONT for the font.
  EXPECT_EQ(dialog.style, 0x80880000u | 0x40u);
  struct Case {
    int id;
    uint32_t style;
  };
  // Each style starts from the statement's defaults, then takes in the script's own words: RTEXT
  // brings WS_GROUP, which NOT WS_GROUP removes, leaving right alignment (0x2) and SS_NOPREFIX
  // (0x80). LISTBOX adds a border and LBS_NOTIFY (0x1) unasked. CONTROL starts visible, so NOT
  // WS_VISIBLE leaves the child bit alone.
  const std::vector<Case> cases = {
      {1, kChild | kVisible | kTabStop | 0x1u},
      {1002, kChild | kVisible | 0x2u | 0x80u},
      {1003, kChild | kVisible | kTabStop | kBorder | 0x80u},
      {1004, kChild | kVisible | kBorder | 0x1u},
      {1005, kChild | kVisible | 0x3u | 0x00200000u},
      {1006, kChild | kVisible | 0x7u},
      {1007, kChild},
  };
  ASSERT_EQ(dialog.controls.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(dialog.controls[i].id, cases[i].id);
    EXPECT_EQ(dialog.controls[i].style, cases[i].style) << cases[i].id;
  }
  EXPECT_EQ(dialog.controls[1].text, "He said \"hi\"");
  EXPECT_FALSE(dialog.controls[6].Visible());
}

// "#define <name>0 <first>" and then <name>1 to <name><last>, each the sum of the one before
// twice, as a script's first lines.
std::string DoublingDefines(const std::string& name, const std::string& first, int last) {
  // With the name A, the value 1 and last = 2 the lines define A0 as 1, A1 as A0+A0 and A2 as
  // A1+A1, so A2 is 4: the last name is worth first times 2 to the power last. The text has last +
  // 1 lines, which sets the line number of whatever follows it.
  std::string text = "#define " + name + "0 " + first + "\n";
  for (int i = 1; i <= last; ++i) {
    const std::string before = name + std::to_string(i - 1);
    text += "#define " + name + std::to_string(i) + " " + before + "+" + before + "\n";
  }
  return text;
}

TEST(RcgenTest, EachDefineIsReadOnce) {
  // Read afresh at every use, A30 would be read 2^30 times.
  const ResourceScript script =
      Read(DoublingDefines("A", "1", 30) + "1 DIALOGEX 0, 0, A30, 1\nBEGIN\nEND\n");
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].cx, 1 << 30);
}

TEST(RcgenTest, BadScriptsGiveTheFileAndLine) {
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 5, 1, 2\nEND\n", 4, "expected ','"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  SLIDER \"a\", 5, 1, 2, 3, 4\nEND\n", 3,
       "unsupported control statement"},
      {"1 DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n", 2,
       "unknown name WS_NOSUCH"},
      {"STRINGTABLE\nBEGIN\n  101 \"open\n END\n", 3, "string not closed"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n", 2, "dialog without END"},
      {"#if 1\n#endif\n", 1, "unsupported directive #if"},
      {"#ifndef X\n", 1, "without #endif"},
      {"#define A B\n#define B A\n1 DIALOGEX A, 0, 1, 1\nBEGIN\nEND\n", 2, "refers to itself"},
      {"#include \"missing.h\"\n", 1, "cannot open include file"},
      {"#include \".\"\n", 1, "cannot open include file"},
      {"1 MENU\nBEGIN\nEND\n", 1, "unsupported resource type MENU"},
      {"1 DIALOGEX 0, 0, 99999999999, 1\nBEGIN\nEND\n", 1, "number too large"},
      {"STRINGTABLE\nBEGIN\n 1 \"a\\q\"\nEND\n", 3, "unsupported escape"},
      {"1 DIALOGEX 0,0,1,1\nBEGIN\nEND\n1 DIALOGEX 0,0,1,1\nBEGIN\nEND\n", 4, "defined twice"},
      {"NAMED DIALOGEX 0,0,1,1\nBEGIN\nEND\n", 1, "has no number"},
      {"1 DIALOGEX 0,0,1,1 @\n", 1, "unexpected character '@'"},
      {"1 DIALOGEX " + std::string(300, '(') + "1" + std::string(300, ')') +
           ", 0, 1, 1\nBEGIN\nEND\n",
       1, "nested too deeply"},
      // Sums past 64 bits wrap; the field then refuses the number.
      {DoublingDefines("B", "4294967295", 31) + "1 DIALOGEX B31+B31, 0, 1, 1\nBEGIN\nEND\n", 33,
       "number out of range"},
  };
  for (const Case& c : cases) {
    // A script that is accepted just adds a failure, and a caught RcError is checked in place, so
    // the remaining cases still run.
    try {
      Read(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const RcError& error) {
      EXPECT_EQ(error.File(), "test.rc") << c.text;
      EXPECT_EQ(error.Line(), c.line) << c.text << "\n" << error.what();
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.text << "\n"
                                                                              << error.what();
    }
  }
}

// The version block holds a nested BEGIN and END, so skipping it has to count the pairs: stopping
// at the inner END would leave the outer one to be read as a statement. The header in angle
// brackets is not looked for, unlike the quoted include that fails above.
TEST(RcgenTest, SkipsIconsVersionInfoAndSystemHeaders) {
  const ResourceScript script = Read(
      "#include <windows.h>\n"
      "/* a block\n comment */ 128 ICON \"x.ico\"\n"
      "1 VERSIONINFO\n FILEVERSION 1,0,0,0\nBEGIN\n BLOCK \"x\"\n BEGIN\n VALUE \"a\", \"b\"\n "
      "END\nEND\n"
      "STRINGTABLE\nBEGIN\n  5, \"five\" // comment\nEND\n");
  EXPECT_TRUE(script.dialogs.empty());
  ASSERT_EQ(script.strings.size(), 1u);
  EXPECT_EQ(script.strings[0].text, "five");
}

TEST(RcgenTest, LiteralsSurviveTheRoundTrip) {
  // Unprintable bytes become octal escapes of three digits, 0xE9 being 351. Octal ends after three
  // digits, while a hex escape would take in any hex digits that follow it.
  EXPECT_EQ(CppWriter::Literal("a\"b\\c\nd\t\x01z\xE9"), "\"a\\\"b\\\\c\\nd\\t\\001z\\351\"");
}

}  // namespace
}  // namespace rcgen
