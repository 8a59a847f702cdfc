// The real Pelmar.exe in debug mode, its service dialogs opened and closed two hundred times each
// and the load run fifty times, against the simulated driver's DLLs: what it holds after the last
// round must be what it held after the first.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "driver/StateFile.h"
#include "loader/resources/resource.h"
#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/PelmarDriverState.h"
#include "tests/wine/PelmarPaths.h"
#include "tests/wine/PelmarProcess.h"
#include "tests/wine/ProcessResources.h"

namespace wine_tests {
namespace {

constexpr char kReportCaption[] = "Touch Environment Information";
constexpr char kAlignmentCaption[] = "Video Alignment Adjustment";
constexpr DWORD kAppearTimeoutMs = 10000;
constexpr int kRounds = 200;
// Every fourth round runs the load as well: fifty loads.
constexpr int kLoadEvery = 4;
// Pelmar itself creates no GDI object but the displays' DCs; the rest belong to Wine's dialogs and
// controls, and two of Wine's own caches grow on first use, at moments that depend on timing:
// - the window DCs handed out for painting, up to 64 (DCE_CACHE_SIZE in its dce.c), each a DC
//   with its region and bitmap, kept bound to the window that last painted. Measured: 14 to 21
//   such triples appear, mostly within the first 20 rounds.
// - brushes its controls create on first use of a colour and keep (one per system colour, of
//   which there are 31). Measured: 1 to 3 appear.
// - bitmaps (type 9) of the themed controls that version 6 of the common controls (which Pelmar's
//   manifest asks for) draws: each control state's image is made the first time it is drawn.
//   Measured: 2 appear. A leak of one a round would add about 200; 8 are allowed.
// Everything else must come back exactly.
constexpr int64_t kWineWindowDcCache = 64;
constexpr int64_t kWineSystemColours = 31;
constexpr uint8_t kThemeBitmap = 0x09;
constexpr int64_t kThemeBitmapCache = 8;
// Private bytes grow with that cache: measured 60 to 80 KiB for 14 to 21 new DCs, about 4 KiB
// each, none after the cache stopped growing. Twice that per DC is allowed, and 32 KiB of heap
// besides; 4 KiB lost per opening of the report added 1.4 MiB.
constexpr int64_t kPrivateBytesPerCachedDc = 8 * 1024;
constexpr int64_t kPrivateBytesSlack = 32 * 1024;

// Where a click on the dialog's button would go, without the screen.
void PostClick(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class PelmarSoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PelmarPath().empty()) GTEST_SKIP() << "Pelmar.exe is not built";
    sim::DriverSetup driver;
    driver.screens = {IdentifiedScreen(1, 48, 36, 100), IdentifiedScreen(2, 0x27, 0x1E, 110)};
    state_ = ShareDriverState("pelmar-soak-driver.json", driver);
    ASSERT_TRUE(state_.has_value());
    ASSERT_TRUE(InstallDriverLibraries());
    ASSERT_TRUE(pelmar_.Start(PelmarPath(), "DEBUG"));
    main_ = pelmar_.WaitForDialog(kMainCaption, kAppearTimeoutMs);
    ASSERT_NE(main_, nullptr) << "no main dialog";
  }

  void TearDown() override {
    if (main_ != nullptr) {
      PostClick(main_, IDCANCEL);
      EXPECT_TRUE(pelmar_.WaitForEnd(kAppearTimeoutMs)) << "Pelmar did not end after Cancel";
    }
    DeleteFileA(kMarker);
    if (state_) DeleteFileA(state_->path().c_str());
  }

  // Opens the dialog from its button, checks that it filled its control, and closes it.
  void OpenAndClose(int button, const char* caption, int control, UINT countMessage) {
    PostClick(main_, button);
    HWND dialog = pelmar_.WaitForDialog(caption, kAppearTimeoutMs);
    ASSERT_NE(dialog, nullptr) << caption << " did not open";
    EXPECT_GT(SendDlgItemMessageA(dialog, control, countMessage, 0, 0), 0) << caption;
    PostClick(dialog, IDOK);
    ASSERT_TRUE(pelmar_.WaitUntilGone(dialog, kAppearTimeoutMs)) << caption << " did not close";
  }

  // The button's handler runs the whole load before the message returns; the marker shows that
  // it ran to its end.
  void Load() {
    DeleteFileA(kMarker);
    DWORD_PTR result = 0;
    ASSERT_NE(SendMessageTimeoutA(main_, WM_COMMAND, MAKEWPARAM(IDC_LOAD_BUTTON, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(GetDlgItem(main_, IDC_LOAD_BUTTON)),
                                  SMTO_NORMAL, kAppearTimeoutMs, &result),
              0)
        << "the load did not end in time";
    ASSERT_TRUE(Exists(kMarker)) << "no load ran";
  }

  void Round(int round) {
    ASSERT_NO_FATAL_FAILURE(
        OpenAndClose(IDC_ENVIRONMENT_BUTTON, kReportCaption, IDC_ENVIRONMENT_LIST, LB_GETCOUNT));
    ASSERT_NO_FATAL_FAILURE(
        OpenAndClose(IDC_ALIGNMENT_BUTTON, kAlignmentCaption, IDC_SCREEN_LIST, CB_GETCOUNT));
    if (round % kLoadEvery == 0) {
      ASSERT_NO_FATAL_FAILURE(Load());
    }
  }

  ProcessResources Measure() {
    pelmar_.WaitUntilIdle(kAppearTimeoutMs);
    return MeasureProcess(pelmar_.Handle(), pelmar_.Id());
  }

  PelmarProcess pelmar_;
  std::optional<driver::StateFile> state_;
  HWND main_ = nullptr;
};

TEST_F(PelmarSoakTest, ServiceDialogsAndLoadsGiveBackWhatTheyTake) {
  const auto started = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(Round(0));
  const ProcessResources first = Measure();
  ASSERT_GT(first.gdiObjects, 0u) << "the measure sees nothing";
  ASSERT_GT(first.windows, 0u) << "the measure sees nothing";
  ASSERT_GT(first.privateBytes, 0u) << "the measure sees nothing";
  ASSERT_GT(first.handles, 0u) << "the measure sees nothing";

  for (int round = 1; round < kRounds; ++round) {
    ASSERT_NO_FATAL_FAILURE(Round(round)) << "round " << round;
  }
  const ProcessResources last = Measure();
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << kRounds << " rounds in " << seconds << " s\n  after the first: " << first
            << "\n  after the last:  " << last << "\n";

  using Type = ProcessResources;
  std::map<uint8_t, uint32_t> others = last.gdiByType;
  std::map<uint8_t, uint32_t> firstOthers = first.gdiByType;
  for (uint8_t type : {Type::kDc, Type::kRegion, Type::kBitmap, Type::kBrush, kThemeBitmap}) {
    others.erase(type);
    firstOthers.erase(type);
  }
  EXPECT_EQ(others, firstOthers) << "GDI objects by type, other than the caches above";
  const auto count = [](const ProcessResources& r, uint8_t type) {
    const auto found = r.gdiByType.find(type);
    return found == r.gdiByType.end() ? int64_t{0} : int64_t{found->second};
  };
  const int64_t newDcs = count(last, Type::kDc) - count(first, Type::kDc);
  EXPECT_GE(newDcs, 0);
  EXPECT_LE(newDcs, kWineWindowDcCache) << "more DCs than Wine's window DC cache holds";
  EXPECT_EQ(count(last, Type::kRegion) - count(first, Type::kRegion), newDcs)
      << "each cached DC has one region";
  EXPECT_EQ(count(last, Type::kBitmap) - count(first, Type::kBitmap), newDcs)
      << "each cached DC has one bitmap";
  const int64_t newBrushes = count(last, Type::kBrush) - count(first, Type::kBrush);
  EXPECT_GE(newBrushes, 0);
  EXPECT_LE(newBrushes, kWineSystemColours) << "more brushes than Wine's system colours";
  const int64_t newThemeBitmaps = count(last, kThemeBitmap) - count(first, kThemeBitmap);
  EXPECT_GE(newThemeBitmaps, 0);
  EXPECT_LE(newThemeBitmaps, kThemeBitmapCache) << "more bitmaps than the themed controls cache";
  EXPECT_EQ(last.windows, first.windows);
  EXPECT_EQ(last.handles, first.handles);
  EXPECT_LE(static_cast<int64_t>(last.privateBytes), static_cast<int64_t>(first.privateBytes) +
                                                         newDcs * kPrivateBytesPerCachedDc +
                                                         kPrivateBytesSlack);
}

}  // namespace
}  // namespace wine_tests
