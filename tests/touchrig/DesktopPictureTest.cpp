#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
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
#include "tools/touchrig/LabelPlacer.h"
#include "tools/touchrig/PromptDecisions.h"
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

// The display holding a desktop point, or -1.
int DisplayHolding(const Rig& rig, int64_t x, int64_t y) {
  for (size_t i = 0; i < rig.computer.displays.size(); ++i) {
    const ui::Rect& r = rig.computer.displays[i].rect;
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

// What the picture must show at a desktop point, drawn the simple way: a boundary above the
// displays (in red when the display holding its centre is not the one its screen is mounted on),
// the last above the others, a display above the page.
Rgb Expected(const Rig& rig, const nlohmann::json& screens, int64_t x, int64_t y) {
  for (size_t j = screens.size(); j-- > 0;) {
    const nlohmann::json& b = screens[j]["boundary"];
    if (b["MinX"] <= b["MaxX"] && b["MinY"] <= b["MaxY"] && x >= b["MinX"] && x <= b["MaxX"] &&
        y >= b["MinY"] && y <= b["MaxY"]) {
      const std::optional<int>& mounted = rig.computer.driver.screens.at(j).mounted_on;
      const int centre =
          DisplayHolding(rig, (b["MinX"].get<int64_t>() + b["MaxX"].get<int64_t>()) / 2,
                         (b["MinY"].get<int64_t>() + b["MaxY"].get<int64_t>()) / 2);
      return Colour(mounted && *mounted != centre ? DesktopPicture::kMisalignedColour
                                                  : DesktopPicture::kBoundaryColour);
    }
  }
  const int display = DisplayHolding(rig, x, y);
  if (display < 0) return Colour(DesktopPicture::kPageColour);
  return Colour(rig.computer.displays[static_cast<size_t>(display)].flags == 1
                    ? DesktopPicture::kPrimaryColour
                    : DesktopPicture::kDisplayColour);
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
      check(event["desktop_point"][0].get<int64_t>(), event["desktop_point"][1].get<int64_t>(),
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
  // The touch landed on display 0, in screen 0's identification band: the label says what it
  // decided, the legend where it landed.
  EXPECT_NE(svg_.find(">display 1 \u2190 screen 0<"), std::string::npos);
  // Where the press was, not the prompt's client point (4, 72) inside its frame.
  EXPECT_NE(svg_.find("touched at (7, 75), on display 0"), std::string::npos);
  EXPECT_NE(svg_.find(">prompt: no touch<"), std::string::npos);
  EXPECT_EQ(svg_.find("mounted on display"), std::string::npos);
  // Screens 1 and 2 give no size answer: no prompt of their own, and no touch named them.
  EXPECT_NE(svg_.find(">no prompt identified it: left to the primary display<"), std::string::npos);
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

constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();

// A crowded desktop: `displays` of 1024 x 768 in rows of `columns`, a screen mounted on each, the
// user touching every prompt on the screen mounted there.
struct Crowd {
  const char* name;
  const char* program;
  int displays;
  int columns;
  bool far_left;    // display 1 at (-30000, 0)
  bool long_names;  // device names of 31 characters, of the widest letter
  bool full_range;  // boundaries at the ends of 32 bits (video keeps them)
};

void PrintTo(const Crowd& c, std::ostream* out) { *out << c.name; }

std::string DeviceName(const Crowd& c, int i) {
  std::string name = "\\\\.\\DISPLAY" + std::to_string(i + 1);
  if (c.long_names) name.resize(31, 'W');
  return name;
}

std::string CrowdRig(const Crowd& c) {
  nlohmann::json rig = {{"displays", nlohmann::json::array()},
                        {"driver", {{"screens", nlohmann::json::array()}}},
                        {"user", nlohmann::json::array()}};
  const std::array<std::array<int32_t, 4>, 4> ranges = {{{kLow, kHigh, kLow, kHigh},
                                                         {kHigh, kHigh, kHigh, kHigh},
                                                         {kLow, kLow + 700, 0, 700},
                                                         {kHigh, kLow, kHigh, kLow}}};
  for (int i = 0; i < c.displays; ++i) {
    int left = (i % c.columns) * 1024;
    int top = (i / c.columns) * 768;
    if (c.far_left && i == 1) left = -30000, top = 0;
    rig["displays"].push_back({{"device", DeviceName(c, i)},
                               {"rect", {left, top, left + 1024, top + 768}},
                               {"flags", i == 0 ? 1 : 0}});
    nlohmann::json screen = {
        {"diagnostics", 1 + i % 2}, {"size_answer", {48, 36}}, {"mounted_on", i}};
    if (c.full_range) {
      const std::array<int32_t, 4>& r = ranges[static_cast<size_t>(i) % ranges.size()];
      screen["boundary"] = {
          {"MinX", r[0]}, {"MaxX", r[1]}, {"MinY", r[2]}, {"MaxY", r[3]}, {"Mode", 2}};
    }
    rig["driver"]["screens"].push_back(screen);
  }
  for (int i = 0; i < 2 * c.displays; ++i) {
    rig["user"].push_back({{"on", "prompt"}, {"touch", "mounted"}, {"after_ms", 200}});
  }
  return rig.dump();
}

TEST_F(DesktopPictureTest, ThirtyTwoDisplaysRender) {
  const fs::path rig = folder_.path() / "thirty-two.json";
  std::ofstream(rig) << CrowdRig({"ThirtyTwo", "pelmar", 32, 8, false, false, false});
  RunAndCheck("pelmar", rig.string());
  EXPECT_GT(touches_, 0);
  EXPECT_NE(svg_.find(">\\\\.\\DISPLAY32<"), std::string::npos);
}

// Where a text's ink lies in the picture, found by rendering it alone.
struct Ink {
  std::string text;
  double size = 0;
  int left = 0;
  int top = 0;
  int right = 0;  // past the last inked column and row
  int bottom = 0;
  bool cut = false;  // ink reached the edge of its band: it does not show whole
};

std::string Attribute(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const size_t at = element.find(key);
  if (at == std::string::npos) return "";
  const size_t from = at + key.size();
  return element.substr(from, element.find('"', from) - from);
}

// Every text of the picture (each cell of a legend line a text of its own) drawn alone in a tile of
// its own, with room all round; the tiles packed in rows. One rendering shows where each one's
// letters are.
std::vector<Ink> InkOfEveryText(const std::string& svg, const fs::path& folder, std::string& why) {
  constexpr int kPad = 40;
  constexpr int kCanvasWidth = 2400;
  struct Tile {
    int left, top, width, height;
    double dx, dy;  // from the picture to the tile
  };
  std::vector<Ink> inks;
  std::vector<Tile> tiles;
  std::string drawn;
  int x = 0, y = 0, rowHeight = 0;
  // `tag` holds the x the text starts or (anchored at its end) ends at.
  const auto add = [&](const std::string& element, const std::string& opening,
                       const std::string& tag) {
    Ink ink;
    ink.size = std::stod(Attribute(opening, "font-size"));
    for (size_t k = 0; k < element.size(); ++k) {  // the characters, without the tags
      if (element[k] == '<') {
        k = element.find('>', k);
      } else {
        ink.text += element[k];
      }
    }
    const double at = std::stod(Attribute(tag, "x"));
    const double reach = LabelPlacer::TextWidth(ink.text, ink.size, true) + kPad;
    const bool end = opening.find("text-anchor=\"end\"") != std::string::npos;
    const double from = end ? at - reach : at - kPad;
    Tile tile{
        0, 0, static_cast<int>(std::ceil(reach + kPad)), static_cast<int>(std::ceil(3 * ink.size)),
        0, 0};
    if (x + tile.width > kCanvasWidth) x = 0, y += rowHeight, rowHeight = 0;
    tile.left = x;
    tile.top = y;
    tile.dx = x - from;
    tile.dy = y + 2 * ink.size - std::stod(Attribute(opening, "y"));
    x += tile.width;
    rowHeight = std::max(rowHeight, tile.height);
    drawn += "<g transform=\"translate(" + std::to_string(tile.dx) + " " + std::to_string(tile.dy) +
             ")\">" + element + "</g>\n";
    inks.push_back(ink);
    tiles.push_back(tile);
  };
  for (size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
    const std::string element = svg.substr(at, svg.find("</text>", at) + 7 - at);
    const std::string opening = element.substr(0, element.find('>') + 1);
    if (element.find("<tspan") == std::string::npos) {
      add(element, opening, opening);
      continue;
    }
    for (size_t span = element.find("<tspan"); span != std::string::npos;
         span = element.find("<tspan", span + 1)) {
      const size_t close = element.find("</tspan>", span) + 8;
      add(opening + element.substr(span, close - span) + "</text>", opening,
          element.substr(span, element.find('>', span) - span));
    }
  }
  const int height = y + rowHeight;
  const fs::path file = folder / "texts.svg";
  std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kCanvasWidth
                      << "\" height=\"" << height << "\"><rect width=\"100%\" height=\"100%\" "
                      << "fill=\"#ffffff\"/>\n"
                      << drawn << "</svg>\n";
  const Rendering png = Rendering::Of(file, why);
  if (png.width() == 0) return {};
  for (size_t i = 0; i < inks.size(); ++i) {
    const Tile& t = tiles[i];
    Ink& ink = inks[i];
    ink.left = t.left + t.width;
    ink.top = t.top + t.height;
    for (int py = t.top; py < t.top + t.height; ++py) {
      for (int px = t.left; px < t.left + t.width; ++px) {
        const Rgb c = png.At(px, py);
        if (std::min({c.r, c.g, c.b}) > 160) continue;  // the page, the halo, the faintest edges
        ink.cut |=
            px == t.left || px == t.left + t.width - 1 || py == t.top || py == t.top + t.height - 1;
        ink.left = std::min(ink.left, px);
        ink.right = std::max(ink.right, px + 1);
        ink.top = std::min(ink.top, py);
        ink.bottom = std::max(ink.bottom, py + 1);
      }
    }
    // Back to the picture's pixels.
    ink.left -= static_cast<int>(std::lround(t.dx));
    ink.right -= static_cast<int>(std::lround(t.dx));
    ink.top -= static_cast<int>(std::lround(t.dy));
    ink.bottom -= static_cast<int>(std::lround(t.dy));
  }
  return inks;
}

// Every text whole, at a readable size, inside the picture and clear of every other text.
void ExpectEveryTextReadable(const std::string& svg, const fs::path& folder) {
  std::string why;
  const std::vector<Ink> inks = InkOfEveryText(svg, folder, why);
  ASSERT_FALSE(inks.empty()) << why;
  const int height = std::stoi(Attribute(svg.substr(0, svg.find('>', svg.find("<svg"))), "height"));
  for (const Ink& ink : inks) {
    EXPECT_GE(ink.size, DesktopPicture::kSmallestFont) << ink.text;
    EXPECT_TRUE(ink.right > ink.left && !ink.cut) << "not drawn whole: " << ink.text;
    EXPECT_TRUE(ink.left >= 0 && ink.top >= 0 && ink.right <= DesktopPicture::kWidth &&
                ink.bottom <= height)
        << "off the picture: " << ink.text << " at " << ink.left << "," << ink.top << "-"
        << ink.right << "," << ink.bottom;
  }
  for (size_t i = 0; i < inks.size(); ++i) {
    for (size_t k = i + 1; k < inks.size(); ++k) {
      const Ink& a = inks[i];
      const Ink& b = inks[k];
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << "\"" << a.text << "\" (" << a.left << "," << a.top << "-" << a.right << "," << a.bottom
          << ") overlaps \"" << b.text << "\" (" << b.left << "," << b.top << "-" << b.right << ","
          << b.bottom << ")";
    }
  }
}

class CrowdedPictureTest : public DesktopPictureTest,
                           public ::testing::WithParamInterface<Crowd> {};

TEST_P(CrowdedPictureTest, EveryLabelIsWholeReadableAndAlone) {
  const Crowd& crowd = GetParam();
  const fs::path rig = folder_.path() / "crowd.json";
  std::ofstream(rig) << CrowdRig(crowd);
  RunAndCheck(crowd.program, rig.string());
  ExpectEveryTextReadable(svg_, folder_.path());
  for (int i = 0; i < crowd.displays; ++i) {
    EXPECT_NE(svg_.find(">" + DeviceName(crowd, i) + "<"), std::string::npos) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CrowdedPictureTest,
    ::testing::Values(Crowd{"EightLongNames", "pelmar", 8, 4, false, true, false},
                      Crowd{"ThirtyTwoLongNames", "pelmar", 32, 8, false, true, false},
                      Crowd{"EightOneFarLeft", "pelmar", 8, 7, true, true, false},
                      Crowd{"ThirtyTwoOneFarLeft", "pelmar", 32, 8, true, false, false},
                      Crowd{"EightFullRangeBoundaries", "video", 8, 4, false, true, true},
                      Crowd{"ThirtyTwoFullRangeBoundaries", "video", 32, 8, true, true, true}),
    [](const ::testing::TestParamInfo<Crowd>& param) { return param.param.name; });

TEST_F(DesktopPictureTest, FixturesLabelsAreReadable) {
  for (const char* rig : {SUITE_PICTURE_RIG, SUITE_MISALIGNED_RIG}) {
    RunAndCheck("pelmar", rig);
    ExpectEveryTextReadable(svg_, folder_.path());
  }
}

// The user touched the wrong panels: each screen aligned to the other display is drawn in red
// (the pixel checks) with what is wrong; one no prompt named stays on the primary and says so.
TEST_F(DesktopPictureTest, ScreensAlignedToAnotherDisplayThanTheirsAreRedAndSaySo) {
  RunAndCheck("pelmar", SUITE_MISALIGNED_RIG);
  EXPECT_EQ(touches_, 3);
  const auto count = [this](const std::string& text) {
    size_t n = 0;
    for (size_t at = svg_.find(">" + text + "<"); at != std::string::npos;
         at = svg_.find(">" + text + "<", at + 1)) {
      ++n;
    }
    return n;
  };
  // Each in the drawing and in the legend.
  EXPECT_EQ(count("mounted on display 1, aligned to display 0"), 4u);  // screens 0 and 2
  EXPECT_EQ(count("mounted on display 0, aligned to display 1"), 2u);
  EXPECT_EQ(count("no prompt identified it: left to the primary display"), 2u);
  EXPECT_NE(svg_.find(">display 0 \u2190 screen 0; display 1 \u2190 screen 1<"), std::string::npos);
  // The mouse press far from every band, and the prompt nobody touched.
  EXPECT_NE(svg_.find(">no screen<"), std::string::npos);
  EXPECT_NE(svg_.find(">prompt: no touch<"), std::string::npos);
}

struct Placement {
  const char* name;
  LabelPlacer::Box candidate;
  bool placed;
};

void PrintTo(const Placement& c, std::ostream* out) { *out << c.name; }

class LabelPlacerTest : public ::testing::TestWithParam<Placement> {};

// Inside a 100 x 100 picture, clear of a mark at (40, 40)-(60, 60) by at least 2 pixels.
TEST_P(LabelPlacerTest, TakesOnlyAFreeSpotInsideThePicture) {
  LabelPlacer placer({0, 0, 100, 100});
  placer.Reserve({40, 40, 60, 60});
  const std::optional<LabelPlacer::Box> placed = placer.Place({GetParam().candidate});
  EXPECT_EQ(placed.has_value(), GetParam().placed);
  // What was taken is taken: the same spot is refused next time.
  if (placed) {
    EXPECT_FALSE(placer.Place({GetParam().candidate}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spots, LabelPlacerTest,
    ::testing::Values(Placement{"AtTheTopLeftCorner", {0, 0, 30, 10}, true},
                      Placement{"PastTheLeftEdge", {-0.5, 0, 30, 10}, false},
                      Placement{"AtTheBottomRightCorner", {70, 90, 100, 100}, true},
                      Placement{"PastTheBottomEdge", {70, 90.5, 100, 100.5}, false},
                      Placement{"TwoPixelsLeftOfTheMark", {10, 45, 38, 55}, true},
                      Placement{"CloserThanTwoPixels", {10, 45, 38.5, 55}, false},
                      Placement{"TwoPixelsBelowTheMark", {40, 62, 60, 70}, true},
                      Placement{"OverTheMark", {45, 45, 55, 55}, false}),
    [](const ::testing::TestParamInfo<Placement>& param) { return param.param.name; });

// The first free candidate wins, whatever follows it.
TEST(LabelPlacer, TakesTheFirstFreeCandidate) {
  LabelPlacer placer({0, 0, 100, 100});
  placer.Reserve({0, 0, 50, 50});
  const std::optional<LabelPlacer::Box> placed =
      placer.Place({{10, 10, 20, 20}, {60, 60, 70, 70}, {80, 80, 90, 90}});
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->left, 60);
}

struct PromptCase {
  const char* name;
  int32_t display;
  int64_t result;
  std::optional<ui::Point> point;
  int32_t screens;
  const char* decision;
};

void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }

class PromptDecisionTest : public ::testing::TestWithParam<PromptCase> {};

// Display 1 lies left of the primary: its prompt's points are 1280 right of the desktop's.
std::vector<sim::DisplaySetup> PrimaryAndLeft() {
  return {{"\\\\.\\DISPLAY1", {0, 0, 1024, 768}, std::nullopt, 1, 1024, 768, std::nullopt},
          {"\\\\.\\DISPLAY2", {-1280, 0, 0, 1024}, std::nullopt, 0, 1280, 1024, std::nullopt}};
}

TEST_P(PromptDecisionTest, DecodesTheTouchAsPelmarDoes) {
  sim::Event end;
  end.what = "prompt_end";
  end.display = GetParam().display;
  end.result = GetParam().result;
  end.point = GetParam().point;
  // Somewhere else on the desktop: the decision comes from the client point alone.
  if (end.point) end.desktop_point = ui::Point{-7, 9};
  const PromptDecisions decisions(PrimaryAndLeft(), GetParam().screens, {end});
  ASSERT_EQ(decisions.Prompts().size(), 1u);
  EXPECT_EQ(PromptDecisions::Decision(decisions.Prompts()[0]), GetParam().decision);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, PromptDecisionTest,
    ::testing::Values(
        PromptCase{"FirstBand", 0, 0, ui::Point{5, 75}, 3, "display 0 \u2190 screen 0"},
        PromptCase{"LastScreensBand", 0, 0, ui::Point{29, 75}, 3, "display 0 \u2190 screen 2"},
        PromptCase{"PastTheLastScreen", 0, 0, ui::Point{30, 75}, 3, "no screen"},
        PromptCase{"FromTheLeftDisplay", 1, 0, ui::Point{1295, 75}, 3, "display 1 \u2190 screen 1"},
        // Pelmar's division truncates toward zero: just left of the origin is still screen 0.
        PromptCase{"JustLeftOfTheOrigin", 1, 0, ui::Point{1271, 75}, 3,
                   "display 1 \u2190 screen 0"},
        PromptCase{"TenLeftOfTheOrigin", 1, 0, ui::Point{1270, 75}, 3, "no screen"},
        PromptCase{"LastAssociatedScreen", 0, 0, ui::Point{315, 75}, 40,
                   "display 0 \u2190 screen 31"},
        PromptCase{"BeyondTheAssociation", 0, 0, ui::Point{325, 75}, 40, "no screen"},
        PromptCase{"TimedOut", 0, 1, std::nullopt, 3, "no touch"},
        PromptCase{"PromptOnNoKnownDisplay", 5, 0, ui::Point{5, 75}, 3, "no touch"}),
    [](const ::testing::TestParamInfo<PromptCase>& param) { return param.param.name; });

// A later prompt naming a screen again ties it anew, as Pelmar's assignment does.
TEST(PromptDecisions, TheLastPromptNamingAScreenDecidesItsDisplay) {
  const std::vector<sim::DisplaySetup> displays = {
      {"\\\\.\\DISPLAY1", {0, 0, 1024, 768}, std::nullopt, 1, 1024, 768, std::nullopt},
      {"\\\\.\\DISPLAY2", {1024, 0, 2048, 768}, std::nullopt, 0, 1024, 768, std::nullopt}};
  std::deque<sim::Event> events(2);
  for (int32_t display : {0, 1}) {
    sim::Event& end = events[static_cast<size_t>(display)];
    end.what = "prompt_end";
    end.display = display;
    end.result = 0;
    end.point = ui::Point{5 - 1024 * display, 75};
    end.desktop_point = ui::Point{8, 78};
  }
  const PromptDecisions decisions(displays, 2, events);
  EXPECT_EQ(decisions.IdentifiedDisplay(0), 1);
  EXPECT_EQ(decisions.IdentifiedDisplay(1), std::nullopt);
}

// The mark goes where the press was on the desktop, a frame's width from the display's corner
// plus the client point Pelmar reads.
TEST(PromptDecisions, TheTouchLandsWhereThePressWas) {
  sim::Event end;
  end.what = "prompt_end";
  end.display = 1;
  end.result = 0;
  end.point = ui::Point{1292, 72};
  end.desktop_point = ui::Point{15, 75};
  const PromptDecisions decisions(PrimaryAndLeft(), 3, {end});
  ASSERT_EQ(decisions.Prompts().size(), 1u);
  ASSERT_TRUE(decisions.Prompts()[0].touched.has_value());
  EXPECT_EQ(decisions.Prompts()[0].touched->x, 15);
  EXPECT_EQ(decisions.Prompts()[0].touched->y, 75);
  EXPECT_EQ(decisions.Prompts()[0].screen, 1);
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

TEST(DesktopPictureText, BytesThatAreNotUtf8InANameAreTheRigsEscapes) {
  const DesktopPicture picture(
      {sim::DisplaySetup{
          "\\\\.\\Caf\xE9", {0, 0, 800, 600}, std::nullopt, 1, 800, 600, std::nullopt}},
      {}, {});
  const std::string svg = picture.Svg();
  EXPECT_EQ(svg.find("Caf\xE9"), std::string::npos);
  EXPECT_NE(svg.find("Caf\xEF\x9F\xA9"), std::string::npos) << "U+F7E9";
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
