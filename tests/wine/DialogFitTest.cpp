// Every dialog the programs show, at the display scaling the prefix gives (LogPixels): no static
// text or button label is cut. The templates are Pelmar's own, run by the programs' dialog layer,
// and this program's manifest has Pelmar's settings, whose DPI awareness and common controls
// decide how the dialogs scale and draw. The programs set no font in code: each dialog has its
// template's.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/Win32Ui.h"
#include "tests/wine/ControlTextFit.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/ScriptedDialog.h"
#include "tests/wine/WindowShot.h"

namespace wine_tests {
namespace {

constexpr int kMeasureTimer = 1;
constexpr uint32_t kOnceDrawn = 300;  // ms after the dialog starts
constexpr intptr_t kMeasured = 7;

HWND Hwnd(ui::WindowHandle window) { return reinterpret_cast<HWND>(window); }

// The dialog templates a module holds. Templates named by strings cannot be run by the programs'
// dialog layer, which names templates by number, so they are left out.
std::vector<int> TemplateIds(HMODULE module) {
  std::vector<int> ids;
  EnumResourceNamesA(
      module, RT_DIALOG,
      [](HMODULE, LPCSTR, LPSTR name, LONG_PTR found) -> BOOL {
        if ((reinterpret_cast<uintptr_t>(name) >> 16) == 0) {  // a number, not a string
          reinterpret_cast<std::vector<int>*>(found)->push_back(
              static_cast<int>(reinterpret_cast<uintptr_t>(name)));
        }
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&ids));
  return ids;
}

// A template's bytes; empty when the module has none of that id.
std::string TemplateBytes(HMODULE module, int id) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return bytes == nullptr ? std::string() : std::string(bytes, SizeofResource(module, found));
}

std::string WindowText(HWND window) {
  std::string text(256, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), 256)));
  return text;
}

int DotsPerInch(HWND window) {
  HDC dc = GetDC(window);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(window, dc);
  return dpi;
}

// What one run of a dialog showed.
struct DialogSeen {
  std::string caption;
  int dpi = 0;
  int texts = 0;
  std::vector<std::string> cut;
};

// Hidden controls shown, as debug mode shows Pelmar's service buttons.
void ShowEveryControl(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    ShowWindow(child, SW_SHOWNA);
  }
}

DialogSeen Inspect(HWND dialog) {
  DialogSeen seen;
  seen.caption = WindowText(dialog);
  seen.dpi = DotsPerInch(dialog);
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::optional<ControlTextFit> fit = ControlTextFit::Measure(child);
    if (!fit) continue;
    ++seen.texts;
    if (!fit->Fits()) seen.cut.push_back(fit->Describe());
  }
  return seen;
}

// Kept with the build's artifacts, to be looked at: the dialog as drawn at this scaling.
void SaveShot(HWND dialog, int id, int dpi) {
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::string folder = WindowsPath(SUITE_ARTIFACT_DIR);
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path =
      folder + "\\dialog-" + std::to_string(id) + "-" + std::to_string(dpi) + "dpi.bmp";
  EXPECT_TRUE(WindowShot(dialog).Save(path)) << path;
}

class DialogFitTest : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    if (ControlTextFit::SystemRewrapsCentredLines()) {
      std::printf(
          "note: this system's DrawText breaks centred lines early; button labels are "
          "checked as laid out in their room, not as this system draws them\n");
    }
  }

  void SetUp() override {
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
  }

  platform::Win32Ui ui_;
};

TEST_P(DialogFitTest, EveryTextFitsItsControl) {
  const int id = GetParam();
  ScriptedDialog dialog(ui_, id);
  DialogSeen seen;
  dialog.onInit = [](ScriptedDialog& d) {
    ShowEveryControl(Hwnd(d.Window()));
    d.Ui().SetTimer(d.Window(), kMeasureTimer, kOnceDrawn);
    return true;
  };
  dialog.onTimer = [&](ScriptedDialog& d, int timer) {
    if (timer != kMeasureTimer) return;
    d.Ui().KillTimer(d.Window(), kMeasureTimer);
    seen = Inspect(Hwnd(d.Window()));
    SaveShot(Hwnd(d.Window()), id, seen.dpi);
    d.End(kMeasured);
  };

  ASSERT_EQ(dialog.DoModal(), kMeasured);
  EXPECT_GT(seen.texts, 0) << "dialog " << id << " shows no text to measure";
  std::string cut;
  for (const std::string& control : seen.cut) cut += "\n  " + control;
  EXPECT_TRUE(seen.cut.empty()) << "dialog " << id << " \"" << seen.caption << "\" at " << seen.dpi
                                << " dpi cuts:" << cut;
}

INSTANTIATE_TEST_SUITE_P(ProgramTemplates, DialogFitTest,
                         ::testing::ValuesIn(TemplateIds(GetModuleHandleA(nullptr))),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "Dialog" + std::to_string(param.param);
                         });

// The dialogs measured above are every one the programs hold, as built.
TEST(DialogTemplates, EveryDialogOfTheProgramsIsMeasured) {
  HMODULE self = GetModuleHandleA(nullptr);
  for (const char* exe : {PELMAR_EXE, KESTRUM_EXE, VIDEO_EXE}) {
    HMODULE program = LoadLibraryExA(WindowsPath(exe).c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr) << exe;
    for (int id : TemplateIds(program)) {
      const std::string shipped = TemplateBytes(program, id);
      EXPECT_TRUE(TemplateBytes(self, id) == shipped)
          << exe << "'s dialog " << id << " is not the one measured here";
    }
    FreeLibrary(program);
  }
}

}  // namespace
}  // namespace wine_tests
