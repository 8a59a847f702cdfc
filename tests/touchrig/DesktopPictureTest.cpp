#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/touchrig/DesktopPicture.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"
#include "tools/touchrig/TouchrigCommand.h"

namespace touchrig {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Colour(const char* hex) {
  const unsigned long value = std::stoul(std::string(hex + 1), nullptr, 16);
  return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
          static_cast<int>(value & 0xFF)};
}

bool Near(const Rgb& a, const Rgb& b) {
  constexpr int kTolerance = 6;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An SVG as librsvg draws it: rsvg-convert makes a PNG, ImageMagick turns it into a binary PPM,
// which is read here.
class Rendering {
 public:
  // Empty (width 0) when a tool failed; `why` says which.
  static Rendering Of(const fs::path& svg, std::string& why) {
    const fs::path png = fs::path(svg).replace_extension(".png");
    const fs::path ppm = fs::path(svg).replace_extension(".ppm");
    Rendering picture;
    if (std::system(("rsvg-convert -o '" + png.string() + "' '" + svg.string() + "'").c_str()) !=
        0) {
      why = "rsvg-convert failed on " + svg.string();
      return picture;
    }
    if (std::system(
            ("convert '" + png.string() + "' -depth 8 'ppm:" + ppm.string() + "'").c_str()) != 0) {
      why = "convert failed on " + png.string();
      return picture;
    }
    const std::string data = ReadFile(ppm);
    std::istringstream header(data);
    std::string magic;
    int maxValue = 0;
    header >> magic >> picture.width_ >> picture.height_ >> maxValue;
    if (magic != "P6" || maxValue != 255 || picture.width_ <= 0 || picture.height_ <= 0) {
      why = "not an 8-bit binary PPM: " + ppm.string();
      picture.width_ = 0;
      return picture;
    }
    const size_t start = static_cast<size_t>(header.tellg()) + 1;  // one blank after the header
    picture.pixels_ = data.substr(start);
    if (picture.pixels_.size() < static_cast<size_t>(picture.width_) * picture.height_ * 3) {
      why = "short PPM: " + ppm.string();
      picture.width_ = 0;
    }
    return picture;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(double x, double y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    const auto byte = [&](size_t k) { return static_cast<int>(static_cast<uint8_t>(pixels_[k])); };
    return {byte(i), byte(i + 1), byte(i + 2)};
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::string pixels_;
};

// What the picture must show at a desktop point, drawn the simple way: a boundary above the
// displays, a display above the page.
Rgb Expected(const Rig& rig, const nlohmann::json& screens, int64_t x, int64_t y) {
  for (const nlohmann::json& screen : screens) {
    const nlohmann::json& b = screen["boundary"];
    if (b["MinX"] <= b["MaxX"] && b["MinY"] <= b["MaxY"] && x >= b["MinX"] && x <= b["MaxX"] &&
        y >= b["MinY"] && y <= b["MaxY"]) {
      return Colour(DesktopPicture::kBoundaryColour);
    }
  }
  for (const sim::DisplaySetup& d : rig.computer.displays) {
    if (x >= d.rect.left && x < d.rect.right && y >= d.rect.top && y < d.rect.bottom) {
      return Colour(d.flags == 1 ? DesktopPicture::kPrimaryColour : DesktopPicture::kDisplayColour);
    }
  }
  return Colour(DesktopPicture::kPageColour);
}

struct DesktopPoint {
  int64_t x;
  int64_t y;
};

class DesktopPictureTest : public ::testing::Test {
 protected:
  // Runs touchrig with --picture and --result on the rig, renders the picture and checks its
  // pixels: the page outside the drawing, a point inside each display (showing the display or
  // the boundary over it), `extra` desktop points, and every touched prompt's mark.
  void RunAndCheck(const std::string& program, const std::string& rigFile,
                   const std::vector<DesktopPoint>& extra = {}) {
    const fs::path svg = folder_.path() / "desktop.svg";
    const fs::path result = folder_.path() / "result.json";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(TouchrigCommand::Run({program, rigFile, "--quiet", "--result", result.string(),
                                    "--picture", svg.string()},
                                   out, err),
              TouchrigCommand::kRan)
        << err.str();
    std::string why;
    const Rendering png = Rendering::Of(svg, why);
    ASSERT_GT(png.width(), 0) << why;
    ASSERT_EQ(png.width(), DesktopPicture::kWidth);

    const Rig rig = RigLoader::FromFile(rigFile);
    std::ifstream resultStream(result);
    const nlohmann::json run = nlohmann::json::parse(resultStream);
    const DesktopPicture mapping(rig.computer.displays, {}, {});
    const auto check = [&](int64_t x, int64_t y, const Rgb& want, const std::string& what) {
      const DesktopPicture::Point at = mapping.ToPicture(x, y);
      ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < png.width() && at.y < png.height()) << what;
      EXPECT_TRUE(Near(png.At(at.x, at.y), want))
          << what << " at desktop (" << x << ", " << y << "), picture (" << at.x << ", " << at.y
          << "): " << png.At(at.x, at.y) << ", expected " << want;
    };

    EXPECT_TRUE(Near(png.At(3, 3), Colour(DesktopPicture::kPageColour))) << "page corner";
    for (size_t i = 0; i < rig.computer.displays.size(); ++i) {
      const ui::Rect& r = rig.computer.displays[i].rect;
      const int64_t x = r.left + (int64_t{r.right} - r.left) * 3 / 4;
      const int64_t y = r.top + (int64_t{r.bottom} - r.top) * 55 / 100;
      check(x, y, Expected(rig, run["screens"], x, y), "display " + std::to_string(i));
    }
    for (const DesktopPoint& p : extra) {
      check(p.x, p.y, Expected(rig, run["screens"], p.x, p.y), "extra point");
    }
    touches_ = 0;
    for (const nlohmann::json& event : run["events"]) {
      if (event["what"] != "prompt_end" || event["result"] != 0) continue;
      const ui::Rect& r = rig.computer.displays.at(event["display"].get<size_t>()).rect;
      check(r.left + event["point"][0].get<int64_t>(), r.top + event["point"][1].get<int64_t>(),
            Colour(DesktopPicture::kTouchColour), "touch of a prompt");
      ++touches_;
    }
    svg_ = ReadFile(svg);
  }

  TemporaryFolder folder_;
  std::string svg_;
  int touches_ = 0;
};

std::vector<std::string> SuiteRigs() {
  std::vector<std::string> rigs;
  for (const fs::directory_entry& entry : fs::directory_iterator(SUITE_RIGS_DIR)) {
    if (entry.path().extension() == ".json") rigs.push_back(entry.path().string());
  }
  std::sort(rigs.begin(), rigs.end());
  return rigs;
}

class SuiteRigPictureTest : public DesktopPictureTest,
                            public ::testing::WithParamInterface<std::string> {};

// Kestrum's and video's rigs are named for them; every other rig runs Pelmar.
TEST_P(SuiteRigPictureTest, RendersDisplaysBoundariesAndTouches) {
  const std::string name = fs::path(GetParam()).filename().string();
  RunAndCheck(name.starts_with("kestrum") ? "kestrum"
              : name.starts_with("video") ? "video"
                                          : "pelmar",
              GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rigs, SuiteRigPictureTest, ::testing::ValuesIn(SuiteRigs()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = fs::path(param.param).stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// A legend note on a screen: the last cell of its line.
std::string Note(const std::string& text) { return "\">" + text + "</tspan></text>"; }

TEST_F(DesktopPictureTest, FixtureAfterPelmarShowsNegativeCoordinatesHolesAndTheTouch) {
  RunAndCheck("pelmar", SUITE_PICTURE_RIG,
              {
                  {512, 900},   // below the primary, beside the left display: a hole
                  {1200, 300},  // right of the primary, below the display above: a hole
              });
  EXPECT_EQ(touches_, 1);
  // The left display's name, escaped.
  EXPECT_NE(svg_.find(">\\\\.\\DISPLAY2 &lt;&amp;&quot;&apos;&gt;<"), std::string::npos);
  EXPECT_EQ(svg_.find("DISPLAY2 <"), std::string::npos);
  EXPECT_NE(svg_.find("prompt on display 1"), std::string::npos);
}

// Run as video, nothing changes the rig's boundaries.
TEST_F(DesktopPictureTest, FixtureBoundariesOffTheDisplaysAreClippedAndDegenerateOnesNotFilled) {
  RunAndCheck("video", SUITE_PICTURE_RIG,
              {
                  {900, 500},   // screen 0's boundary, the primary's bottom-right quarter
                  {1700, 300},  // screen 1's, on no display but on the desktop
                  {1200, 300},  // left of screen 1's: a hole
                  {250, 480},   // inside the degenerate boundary's corners: the display shows
              });
  EXPECT_EQ(touches_, 0);
  EXPECT_NE(svg_.find(Note("partly off the desktop")), std::string::npos);
  EXPECT_NE(svg_.find(Note("degenerate")), std::string::npos);
  EXPECT_NE(svg_.find("on no display"), std::string::npos);
}

// The desktop spans (-1280, -600) to (1824, 1024); it is drawn the full width of the drawing.
TEST(DesktopPictureMapping, PutsTheDesktopsTopLeftCornerAtTheDrawingsCorner) {
  const Rig rig = RigLoader::FromFile(SUITE_PICTURE_RIG);
  const DesktopPicture picture(rig.computer.displays, {}, {});
  const DesktopPicture::Point topLeft = picture.ToPicture(-1280, -600);
  EXPECT_DOUBLE_EQ(topLeft.x, DesktopPicture::kMargin);
  EXPECT_DOUBLE_EQ(topLeft.y, DesktopPicture::kDrawingTop);
  EXPECT_DOUBLE_EQ(picture.ToPicture(1824, 0).x, DesktopPicture::kWidth - DesktopPicture::kMargin);
  const double scale = (DesktopPicture::kWidth - 2.0 * DesktopPicture::kMargin) / 3104.0;
  EXPECT_NEAR(picture.ToPicture(0, 0).x, DesktopPicture::kMargin + 1280 * scale, 1e-9);
  EXPECT_NEAR(picture.ToPicture(0, 0).y, DesktopPicture::kDrawingTop + 600 * scale, 1e-9);
}

// 32 displays in four rows of eight, a screen mounted on each, the user touching every prompt.
std::string ThirtyTwoDisplays() {
  nlohmann::json rig = {{"displays", nlohmann::json::array()},
                        {"driver", {{"screens", nlohmann::json::array()}}},
                        {"user", nlohmann::json::array()}};
  for (int i = 0; i < 32; ++i) {
    const int left = (i % 8) * 1024;
    const int top = (i / 8) * 768;
    rig["displays"].push_back({{"device", "\\\\.\\DISPLAY" + std::to_string(i + 1)},
                               {"rect", {left, top, left + 1024, top + 768}},
                               {"flags", i == 0 ? 1 : 0}});
    rig["driver"]["screens"].push_back(
        {{"diagnostics", 1 + i % 2}, {"size_answer", {48, 36}}, {"mounted_on", i}});
  }
  for (int i = 0; i < 64; ++i) {
    rig["user"].push_back({{"on", "prompt"}, {"touch", "mounted"}, {"after_ms", 200}});
  }
  return rig.dump();
}

TEST_F(DesktopPictureTest, ThirtyTwoDisplaysRender) {
  const fs::path rig = folder_.path() / "thirty-two.json";
  std::ofstream(rig) << ThirtyTwoDisplays();
  RunAndCheck("pelmar", rig.string());
  EXPECT_GT(touches_, 0);
  EXPECT_NE(svg_.find(">\\\\.\\DISPLAY32<"), std::string::npos);
}

struct StrayBoundary {
  const char* name;
  halvo::Boundary boundary;
  const char* where;  // the display the legend names
  const char* note;   // the legend's note, or nothing
};

void PrintTo(const StrayBoundary& c, std::ostream* out) { *out << c.name; }

class StrayBoundaryTest : public ::testing::TestWithParam<StrayBoundary> {};

// Whatever a driver holds, the picture stays a valid SVG with finite numbers, and says so.
TEST_P(StrayBoundaryTest, IsDrawnClippedOrNamedAndStillRenders) {
  sim::ScreenSetup screen;
  screen.boundary = GetParam().boundary;
  const DesktopPicture picture(
      {sim::DisplaySetup{
          "\\\\.\\DISPLAY1", {0, 0, 1024, 768}, std::nullopt, 1, 1024, 768, std::nullopt}},
      {screen}, {});
  const std::string svg = picture.Svg();
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_NE(svg.find(std::string(">") + GetParam().where + "<"), std::string::npos) << svg;
  if (*GetParam().note != '\0') {
    EXPECT_NE(svg.find(Note(GetParam().note)), std::string::npos) << svg;
  } else {
    EXPECT_EQ(svg.find("off the desktop"), std::string::npos) << svg;
    EXPECT_EQ(svg.find(Note("degenerate")), std::string::npos) << svg;
  }

  TemporaryFolder folder;
  const fs::path file = folder.path() / "stray.svg";
  std::ofstream(file) << svg;
  std::string why;
  EXPECT_GT(Rendering::Of(file, why).width(), 0) << why;
}

constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Boundaries, StrayBoundaryTest,
    ::testing::Values(StrayBoundary{"Everything",
                                    {kHigh, kLow, kHigh, kLow, 0, 0, 2},
                                    "on display 0",
                                    "partly off the desktop"},
                      StrayBoundary{"Inverted",
                                    {kLow, kHigh, kLow, kHigh, 0, 0, 2},
                                    "on display 0",
                                    "degenerate, partly off the desktop"},
                      StrayBoundary{"FarAway",
                                    {kHigh, kHigh - 5, -2000000, -2000010, 0, 0, 2},
                                    "on no display",
                                    "off the desktop"},
                      StrayBoundary{"OnePixel", {0, 0, 0, 0, 0, 0, 0}, "on display 0", ""}),
    [](const ::testing::TestParamInfo<StrayBoundary>& param) { return param.param.name; });

TEST(DesktopPictureNoDisplay, SaysSoAndRenders) {
  sim::ScreenSetup screen;
  screen.boundary = {1023, 0, 767, 0, 0, 0, 2};
  const DesktopPicture picture({}, {screen}, {});
  const std::string svg = picture.Svg();
  EXPECT_NE(svg.find("No display"), std::string::npos);
  EXPECT_NE(svg.find("off the desktop"), std::string::npos);
  TemporaryFolder folder;
  const fs::path file = folder.path() / "empty.svg";
  std::ofstream(file) << svg;
  std::string why;
  EXPECT_GT(Rendering::Of(file, why).width(), 0) << why;
}

TEST(DesktopPictureText, ControlCharactersInANameBecomeReplacementCharacters) {
  const DesktopPicture picture(
      {sim::DisplaySetup{
          "\\\\.\\DISPLAY1\x01\x1f", {0, 0, 800, 600}, std::nullopt, 1, 800, 600, std::nullopt}},
      {}, {});
  const std::string svg = picture.Svg();
  EXPECT_EQ(svg.find('\x01'), std::string::npos);
  EXPECT_NE(svg.find("DISPLAY1\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos);
}

TEST(DesktopPictureText, TheLabelGivesTheDisplaysDpiWhenKnown) {
  const std::pair<std::optional<uint32_t>, const char*> cases[] = {
      {std::nullopt, "800 \u00d7 600 at (0, 0)<"},
      {144, "800 \u00d7 600 at (0, 0) \u00b7 144 dpi<"},
  };
  for (const auto& [dpi, label] : cases) {
    SCOPED_TRACE(label);
    const DesktopPicture picture(
        {sim::DisplaySetup{"D", {0, 0, 800, 600}, std::nullopt, 1, 800, 600, dpi}}, {}, {});
    const std::string svg = picture.Svg();
    EXPECT_NE(svg.find(label), std::string::npos) << svg;
  }
}

struct Hardware {
  int32_t diagnostics;
  std::optional<std::array<uint8_t, 2>> size_answer;
  const char* text;
};

class HardwareTextTest : public ::testing::TestWithParam<Hardware> {};

TEST_P(HardwareTextTest, NamesSizeAndInterfaceAsTheScreenAnswers) {
  sim::ScreenSetup screen;
  screen.diagnostics = GetParam().diagnostics;
  screen.size_answer = GetParam().size_answer;
  EXPECT_EQ(DesktopPicture::HardwareText(screen), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HardwareTextTest,
    ::testing::Values(Hardware{1, std::array<uint8_t, 2>{48, 36}, "15\" USB"},
                      Hardware{2, std::array<uint8_t, 2>{0x27, 0x1E}, "12\" RS-232"},
                      Hardware{2, std::array<uint8_t, 2>{53, 42}, "17\" RS-232"},
                      Hardware{1, std::array<uint8_t, 2>{1, 2}, "unknown size USB"},
                      Hardware{7, std::nullopt, "unknown size"}));

}  // namespace
}  // namespace touchrig
