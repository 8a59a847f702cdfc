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
#include <string_view>
#include <thread>
#include <vector>

#include "tests/touchrig/RigScenario.h"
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

using Item = DesktopPicture::Item;

bool Overlap(const LabelPlacer::Box& a, const LabelPlacer::Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const LabelPlacer::Box& inner, const LabelPlacer::Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// The words of every line of text inside a box, in drawing order, one space apart: a wrapped
// sentence reads whole again.
std::string TextWithin(const std::vector<Item>& items, const LabelPlacer::Box& box) {
  std::string text;
  for (const Item& item : items) {
    if (item.kind == Item::Kind::kText && Inside(item.box, box)) {
      text += (text.empty() ? "" : " ") + item.text;
    }
  }
  return text;
}

const Item* CardOf(const std::vector<Item>& items, const std::string& title) {
  for (const Item& item : items) {
    if (item.kind == Item::Kind::kCard && item.text == title) return &item;
  }
  return nullptr;
}

// A rig run with the picture drawn as touchrig draws it.
struct Drawn {
  std::vector<sim::DisplaySetup> displays;
  std::vector<sim::ScreenSetup> screens;
  std::deque<sim::Event> events;
  std::vector<sim::DriverCall> calls;
  DesktopPicture::Drawing drawing;

  DesktopPicture Picture() const { return DesktopPicture(displays, screens, events, calls); }
};

Drawn Draw(const nlohmann::json& rig,
           sim::ProgramSetup::Kind program = sim::ProgramSetup::Kind::kPelmar) {
  testing_support::RigScenario run(program, rig);
  run.Run();
  Drawn drawn{RigLoader::FromJson(rig).computer.displays,
              run.Computer().driver().Screens(),
              run.Computer().events().All(),
              run.Computer().touchDriver().Calls(),
              {}};
  drawn.drawing = drawn.Picture().Draw();
  return drawn;
}

class DesktopPictureTest : public ::testing::Test {
 protected:
  // Runs touchrig with --picture on the rig, checks that it drew what the picture of the same run
  // draws, renders it and checks its pixels: the page, each card and each mark in its colour.
  void RunAndCheck(const std::string& program, const std::string& rigFile) {
    const fs::path svg = folder_.path() / "desktop.svg";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(
        TouchrigCommand::Run({program, rigFile, "--quiet", "--picture", svg.string()}, out, err),
        TouchrigCommand::kRan)
        << err.str();
    svg_ = ReadFile(svg);
    std::ifstream in(rigFile);
    const Drawn drawn =
        Draw(nlohmann::json::parse(in), program == "kestrum" ? sim::ProgramSetup::Kind::kKestrum
                                        : program == "video" ? sim::ProgramSetup::Kind::kVideo
                                                             : sim::ProgramSetup::Kind::kPelmar);
    ASSERT_EQ(svg_, drawn.drawing.svg) << "touchrig draws the picture of its run";
    items_ = drawn.drawing.items;

    std::string why;
    const Rendering png = Rendering::Of(svg, why);
    ASSERT_GT(png.width(), 0) << why;
    ASSERT_EQ(png.width(), DesktopPicture::kWidth);
    ASSERT_EQ(png.height(), drawn.drawing.height);
    EXPECT_TRUE(Near(png.At(3, 3), Colour(DesktopPicture::kPageColour))) << "page corner";
    for (const Item& item : items_) {
      if (item.kind == Item::Kind::kText) continue;
      // Inside the outline, right of any text and under none.
      const double x = item.box.right - (item.kind == Item::Kind::kCard ? 10 : 3);
      const double y = item.kind == Item::Kind::kCard ? item.box.bottom - 4
                                                      : (item.box.top + item.box.bottom) / 2;
      const char* want = item.kind == Item::Kind::kCard ? DesktopPicture::kCardColour
                         : item.fault                   ? PictureCanvas::kFaultFill
                                                        : PictureCanvas::kGoodFill;
      EXPECT_TRUE(Near(png.At(x, y), Colour(want)))
          << item.text << " at (" << x << ", " << y << "): " << png.At(x, y) << ", expected "
          << Colour(want);
    }
  }

  TemporaryFolder folder_;
  std::string svg_;
  std::vector<Item> items_;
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

// The mark of a screen: the one whose title names it.
const Item* MarkOf(const std::vector<Item>& items, int32_t screen) {
  const std::string name = "touch screen " + std::to_string(screen + 1) + " \u00b7 ";
  for (const Item& item : items) {
    if (item.kind == Item::Kind::kMark && item.text.starts_with(name)) return &item;
  }
  return nullptr;
}

TEST_F(DesktopPictureTest, FixtureAfterPelmarNamesEveryScreenWhereItEndedAndThePrompt) {
  RunAndCheck("pelmar", SUITE_PICTURE_RIG);
  // The left display's name, escaped.
  EXPECT_NE(svg_.find(">\\\\.\\DISPLAY2 &lt;&amp;&quot;&apos;&gt;<"), std::string::npos);
  EXPECT_EQ(svg_.find("DISPLAY2 <"), std::string::npos);
  // The prompt on display 2 (left of the primary) named screen 1, on its card; the legend says
  // where the driver put the touch: in the band, on the primary display. The first prompt, on
  // the primary, went untouched.
  const Item* primary = CardOf(items_, "display 1");
  const Item* left = CardOf(items_, "display 2");
  ASSERT_TRUE(primary != nullptr && left != nullptr);
  EXPECT_NE(TextWithin(items_, left->box).find("prompt 2: touch screen 1 tied to display 2"),
            std::string::npos)
      << TextWithin(items_, left->box);
  EXPECT_NE(TextWithin(items_, primary->box).find("prompt 1: no touch"), std::string::npos)
      << TextWithin(items_, primary->box);
  EXPECT_NE(svg_.find("touched at (7, 75), on display 1"), std::string::npos);
  const Item* screen = MarkOf(items_, 0);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->fault);
  EXPECT_TRUE(Inside(screen->box, left->box));
  // Screens 2 and 3 give no size answer: no prompt of their own, and no touch named them.
  for (const int32_t j : {1, 2}) {
    const Item* mark = MarkOf(items_, j);
    ASSERT_NE(mark, nullptr) << j;
    EXPECT_TRUE(mark->fault);
    EXPECT_NE(TextWithin(items_, mark->box)
                  .find("NOT IDENTIFIED: no prompt named it, so it went to the primary display"),
              std::string::npos)
        << TextWithin(items_, mark->box);
  }
  EXPECT_EQ(svg_.find("WRONG DISPLAY"), std::string::npos);
}

// Run as video, nothing changes the rig's boundaries, and nothing was meant to: no screen counts
// as never rewritten.
TEST_F(DesktopPictureTest, FixtureBoundariesOffTheDisplaysAreNamedAndDegenerateOnesSaySo) {
  RunAndCheck("video", SUITE_PICTURE_RIG);
  EXPECT_NE(svg_.find(Note("partly off the desktop")), std::string::npos);
  EXPECT_NE(svg_.find(Note("degenerate")), std::string::npos);
  EXPECT_NE(svg_.find("on no display"), std::string::npos);
  EXPECT_EQ(svg_.find("NEVER REWRITTEN"), std::string::npos);
  const Item* nowhere = CardOf(items_, "on no display");
  ASSERT_NE(nowhere, nullptr);
  const Item* off = MarkOf(items_, 1);
  ASSERT_NE(off, nullptr);
  EXPECT_TRUE(Inside(off->box, nowhere->box));
  EXPECT_TRUE(off->fault);
  const Item* degenerate = MarkOf(items_, 2);
  ASSERT_NE(degenerate, nullptr);
  EXPECT_NE(TextWithin(items_, degenerate->box).find("DEGENERATE BOUNDARY"), std::string::npos);
}

// The desktop spans (-1280, -600) to (1824, 1024); the map is drawn from the drawing's corner, as
// tall as it may be or as wide, whichever comes first.
TEST(DesktopPictureMapping, PutsTheDesktopsTopLeftCornerAtTheMapsCorner) {
  const Rig rig = RigLoader::FromFile(SUITE_PICTURE_RIG);
  const DesktopPicture picture(rig.computer.displays, {}, {});
  const DesktopPicture::Point topLeft = picture.ToPicture(-1280, -600);
  EXPECT_DOUBLE_EQ(topLeft.x, DesktopPicture::kMargin);
  EXPECT_DOUBLE_EQ(topLeft.y, DesktopPicture::kDrawingTop);
  const double scale = std::min((DesktopPicture::kWidth - 2.0 * DesktopPicture::kMargin) / 3104.0,
                                DesktopPicture::kMapHeight / 1624.0);
  EXPECT_NEAR(picture.ToPicture(0, 0).x, DesktopPicture::kMargin + 1280 * scale, 1e-9);
  EXPECT_NEAR(picture.ToPicture(0, 0).y, DesktopPicture::kDrawingTop + 600 * scale, 1e-9);
  EXPECT_NEAR(picture.ToPicture(1824, 1024).y,
              DesktopPicture::kDrawingTop + DesktopPicture::kMapHeight, 1e-9);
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
  EXPECT_NE(svg_.find(">\\\\.\\DISPLAY32<"), std::string::npos);
  // Every user touched the screen mounted there: each screen is a good mark on its own display.
  for (int32_t j = 0; j < 32; ++j) {
    const Item* mark = MarkOf(items_, j);
    const Item* card = CardOf(items_, "display " + std::to_string(j + 1));
    ASSERT_TRUE(mark != nullptr && card != nullptr) << j;
    EXPECT_FALSE(mark->fault) << j;
    EXPECT_TRUE(Inside(mark->box, card->box)) << j;
  }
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
    // In black, whatever its colour: white letters on a dark mark are ink as well.
    std::string black = element;
    for (size_t white = black.find(" fill=\"#ffffff\""); white != std::string::npos;
         white = black.find(" fill=\"#ffffff\"", white)) {
      black.replace(white, 15, " fill=\"#000000\"");
    }
    drawn += "<g transform=\"translate(" + std::to_string(tile.dx) + " " + std::to_string(tile.dy) +
             ")\">" + black + "</g>\n";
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

// What is wrong with an XML text, or nothing when it is well-formed: one root, tags closed in
// order, attribute values quoted and given once, & only in entity references, no < in values.
std::string XmlFault(std::string_view xml) {
  constexpr size_t kNone = std::string_view::npos;
  const auto entity = [&xml](size_t at) {
    const size_t end = xml.find(';', at);
    if (end == kNone) return false;
    const std::string_view name = xml.substr(at + 1, end - at - 1);
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
  };
  const auto nameEnd = [&xml](size_t k) {
    while (k < xml.size() &&
           (std::isalnum(static_cast<unsigned char>(xml[k])) || xml[k] == ':' || xml[k] == '-')) {
      ++k;
    }
    return k;
  };
  std::vector<std::string> open;
  bool root = false;
  size_t i = 0;
  if (xml.starts_with("<?xml")) {
    i = xml.find("?>");
    if (i == kNone) return "an unclosed declaration";
    i += 2;
  }
  while (i < xml.size()) {
    const char c = xml[i];
    if (c == '&' && !entity(i)) return "a bare & at " + std::to_string(i);
    if (c != '<') {
      if (open.empty() && !std::isspace(static_cast<unsigned char>(c))) return "text outside";
      ++i;
      continue;
    }
    if (xml.substr(i, 2) == "</") {
      const size_t end = xml.find('>', i);
      if (end == kNone) return "an unclosed end tag";
      const std::string name(xml.substr(i + 2, end - i - 2));
      if (open.empty() || open.back() != name) return "</" + name + "> out of order";
      open.pop_back();
      i = end + 1;
      continue;
    }
    size_t k = nameEnd(i + 1);
    const std::string name(xml.substr(i + 1, k - i - 1));
    if (name.empty()) return "a tag without a name at " + std::to_string(i);
    if (open.empty() && root) return "a second root <" + name + ">";
    root = true;
    std::vector<std::string> seen;
    for (;;) {
      while (k < xml.size() && std::isspace(static_cast<unsigned char>(xml[k]))) ++k;
      if (k >= xml.size()) return "an unclosed <" + name + ">";
      if (xml[k] == '>') {
        open.push_back(name);
        ++k;
        break;
      }
      if (xml.substr(k, 2) == "/>") {
        k += 2;
        break;
      }
      const size_t eq = nameEnd(k);
      const std::string attribute(xml.substr(k, eq - k));
      if (attribute.empty() || eq + 1 >= xml.size() || xml[eq] != '=' || xml[eq + 1] != '"') {
        return "an attribute of <" + name + "> not written name=\"value\"";
      }
      if (std::find(seen.begin(), seen.end(), attribute) != seen.end()) {
        return attribute + " twice in <" + name + ">";
      }
      seen.push_back(attribute);
      const size_t close = xml.find('"', eq + 2);
      if (close == kNone) return "an unclosed value in <" + name + ">";
      for (size_t v = eq + 2; v < close; ++v) {
        if (xml[v] == '<' || (xml[v] == '&' && !entity(v))) return "a bare < or & in a value";
      }
      k = close + 1;
    }
    i = k;
  }
  if (!open.empty()) return "an unclosed <" + open.back() + ">";
  return root ? "" : "no root";
}

TEST(XmlFault, FindsWhatIsNotWellFormed) {
  EXPECT_EQ(XmlFault("<?xml version=\"1.0\"?>\n<a x=\"1 &amp; 2\"><b/>t&lt;</a>\n"), "");
  for (const char* bad : {"<a><b></a></b>", "<a x=1/>", "<a>&</a>", "<a></a><b/>", "<a>",
                          "<a x=\"<\"/>", "<a x=\"1\" x=\"2\"/>", "t<a/>", ""}) {
    EXPECT_NE(XmlFault(bad), "") << bad;
  }
}

// A crowd whose displays give their dpi, all but every fourth.
nlohmann::json CrowdJson(int displays, int columns, bool farLeft = false, bool longNames = false) {
  nlohmann::json rig =
      nlohmann::json::parse(CrowdRig({"", "pelmar", displays, columns, farLeft, longNames, false}));
  for (size_t i = 0; i < rig["displays"].size(); ++i) {
    if (i % 4 != 3) rig["displays"][i]["dpi"] = 96 + 24 * (i % 4);
  }
  return rig;
}

nlohmann::json WithFault(nlohmann::json rig, const nlohmann::json& fault) {
  rig["driver"]["faults"].push_back(fault);
  return rig;
}

struct Layout {
  const char* name;
  nlohmann::json rig;
  std::vector<std::string> words;  // on the drawing, in these words
};

void PrintTo(const Layout& c, std::ostream* out) { *out << c.name; }

std::vector<Layout> Layouts() {
  nlohmann::json nobody = CrowdJson(32, 8);
  nobody["user"] = nlohmann::json::array();
  nlohmann::json sizes = CrowdJson(2, 2);
  sizes["displays"][0]["rect"] = {0, 0, 7680, 4320};
  sizes["displays"][1]["rect"] = {7680, 0, 8320, 480};
  nlohmann::json noScreens = CrowdJson(3, 3);
  noScreens["driver"]["screens"] = nlohmann::json::array();
  nlohmann::json noDisplays = CrowdJson(1, 1);
  noDisplays["displays"] = nlohmann::json::array();
  noDisplays["driver"]["screens"][0].erase("mounted_on");
  std::ifstream misaligned(SUITE_MISALIGNED_RIG);
  // The final boundary of screen 1 (its third write, after a band per prompt) is refused for
  // good, and so is every way back: the band stays, on the primary, with the calibration Pelmar
  // wrote for the display it is mounted on.
  const nlohmann::json band = {
      {"call", "HalvoSetTouchBoundary"}, {"status", 8195}, {"screen", 1}, {"from", 3}};
  const nlohmann::json calibration = {
      {"call", "HalvoGetCalibrationData"}, {"status", 8195}, {"screen", 1}};
  const nlohmann::json count = {{"call", "HalvoGetScreenInfo"}, {"status", 8195}};
  return {
      {"One", CrowdJson(1, 1), {"every touch screen where it belongs"}},
      {"ThreeInARow", CrowdJson(3, 3), {"prompt 3: touch screen 3 tied to display 3"}},
      {"EightInARow", CrowdJson(8, 8), {"touch screen 8 \u00b7 15\" RS-232 where it is mounted"}},
      {"EightInAGrid", CrowdJson(8, 4), {"1024 \u00d7 768 at (3072, 768)"}},
      {"ThirtyTwo", CrowdJson(32, 8), {"32 touch screens \u2014 every touch screen where it"}},
      {"ThirtyTwoNobodyAnswering",
       nobody,
       {"touch screen 32 is MOUNTED HERE but ended on display 1",
        "prompts 1\u20131024 on displays 1\u201332 no touch"}},
      {"OneFarLeft", CrowdJson(8, 7, true), {"1024 \u00d7 768 at (-30000, 0)"}},
      {"SmallBesideBig", sizes, {"640 \u00d7 480", "7680 \u00d7 4320"}},
      {"LongNames", CrowdJson(8, 4, false, true), {"WWWW"}},
      {"WrongTouches", nlohmann::json::parse(misaligned), {"WRONG DISPLAY: mounted on display 2"}},
      {"StrandedBand",
       WithFault(CrowdJson(2, 2), band),
       {"LEFT ON ITS IDENTIFICATION BAND: every touch lands in (15, 50)\u2013(19, 100); "
        "calibrated for display 2",
        "touch screen 2 is MOUNTED HERE but ended on display 1, on its identification band",
        "DRIVER FAULT: HalvoSetTouchBoundary returned status 8195"}},
      {"DriverFault",
       WithFault(CrowdJson(2, 2), calibration),
       {"DRIVER FAULT: HalvoGetCalibrationData returned status 8195"}},
      {"ScreenCountFails",
       WithFault(CrowdJson(2, 2), count),
       {"HalvoGetScreenInfo returned status 8195", "NEVER REWRITTEN"}},
      {"NoScreens", noScreens, {"no touch screen ended here"}},
      {"NoDisplays", noDisplays, {"No display", "ON NO DISPLAY"}},
  };
}

class LayoutTest : public ::testing::TestWithParam<Layout> {};

// Nothing hides anything: cards, marks and lines of text never overlap their own kind, and a
// mark or a line lies wholly inside a card or clear of it.
void ExpectNothingHidden(const std::vector<Item>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t k = i + 1; k < items.size(); ++k) {
      const Item& a = items[i];
      const Item& b = items[k];
      if (a.kind == b.kind) {
        EXPECT_FALSE(Overlap(a.box, b.box)) << "\"" << a.text << "\" and \"" << b.text << "\"";
        continue;
      }
      const Item& outer = a.kind < b.kind ? a : b;
      const Item& inner = a.kind < b.kind ? b : a;
      EXPECT_TRUE(Inside(inner.box, outer.box) || !Overlap(inner.box, outer.box))
          << "\"" << inner.text << "\" crosses the edge of \"" << outer.text << "\"";
    }
  }
}

TEST_P(LayoutTest, ShowsEveryScreenOnceWhereItEndedAndWhyNothingHidden) {
  const Drawn drawn = Draw(GetParam().rig);
  const std::vector<Item>& items = drawn.drawing.items;
  const std::string& svg = drawn.drawing.svg;
  EXPECT_EQ(XmlFault(svg), "");

  // Readable, and as tall as what it holds, never more than a screenful or four.
  size_t sizes = 0;
  for (size_t at = svg.find("font-size=\""); at != std::string::npos;
       at = svg.find("font-size=\"", at + 1), ++sizes) {
    EXPECT_GE(std::stod(svg.substr(at + 11)), DesktopPicture::kSmallestFont);
  }
  EXPECT_GT(sizes, 0u);
  double bottom = 0;
  for (const Item& item : items) {
    bottom = std::max(bottom, item.box.bottom);
    EXPECT_TRUE(item.box.left >= 0 && item.box.top >= 0 && item.box.right <= DesktopPicture::kWidth)
        << item.text;
  }
  EXPECT_GE(drawn.drawing.height, bottom);
  EXPECT_LE(drawn.drawing.height, bottom + 2 * DesktopPicture::kMargin);
  EXPECT_LT(drawn.drawing.height, 4000);
  EXPECT_NE(svg.find(" height=\"" + std::to_string(drawn.drawing.height) + "\""),
            std::string::npos);
  ExpectNothingHidden(items);

  const LabelPlacer::Box page{0, 0, DesktopPicture::kWidth, 1e9};
  const std::string all = TextWithin(items, page);
  for (const std::string& words : GetParam().words) {
    EXPECT_NE(all.find(words), std::string::npos) << words;
  }

  // Each screen once, in the card of the display it ended on, light or dark as its verdict is,
  // dark ones with the sign and every reason in words; each wrongly aligned one named on the
  // card of the display it is mounted on.
  const DesktopPicture picture = drawn.Picture();
  const std::vector<ScreenVerdicts::Verdict>& verdicts = picture.Verdicts().Screens();
  ASSERT_EQ(verdicts.size(), drawn.screens.size());
  size_t faults = 0;
  for (const Item& item : items) {
    EXPECT_EQ(item.sign, item.fault) << item.text;
    faults += item.fault ? 1 : 0;
  }
  size_t signs = 0;
  for (size_t at = svg.find(" l 6.5 -11.5 "); at != std::string::npos;
       at = svg.find(" l 6.5 -11.5 ", at + 1)) {
    ++signs;
  }
  EXPECT_EQ(signs, faults) << "a warning sign on every dark mark, on none else";
  for (size_t j = 0; j < verdicts.size(); ++j) {
    SCOPED_TRACE("touch screen " + std::to_string(j + 1));
    const ScreenVerdicts::Verdict& v = verdicts[j];
    const std::string name = "touch screen " + std::to_string(j + 1) + " \u00b7 " +
                             DesktopPicture::HardwareText(drawn.screens[j]);
    EXPECT_EQ(std::count_if(
                  items.begin(), items.end(),
                  [&name](const Item& i) { return i.kind == Item::Kind::kMark && i.text == name; }),
              1);
    const Item* mark = MarkOf(items, static_cast<int32_t>(j));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->fault, v.Fault());
    const Item* card = CardOf(
        items, v.ended_on < 0 ? "on no display" : "display " + std::to_string(v.ended_on + 1));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Inside(mark->box, card->box));
    for (const ScreenVerdicts::Reason& reason : v.Reasons()) {
      EXPECT_NE(TextWithin(items, mark->box).find(reason.Text()), std::string::npos)
          << reason.Text() << " in " << TextWithin(items, mark->box);
    }
    if (v.WrongDisplay() && static_cast<size_t>(*v.mounted_on) < drawn.displays.size()) {
      const Item* mounted = CardOf(items, "display " + std::to_string(*v.mounted_on + 1));
      ASSERT_NE(mounted, nullptr);
      EXPECT_NE(TextWithin(items, mounted->box)
                    .find("touch screen " + std::to_string(j + 1) + " is MOUNTED HERE"),
                std::string::npos);
    }
  }

  // Each prompt on the card of the display it covered, with what it decided; in the legend
  // one row for each touch point and decision, however many prompts share it.
  const PromptDecisions decisions(drawn.displays, static_cast<int32_t>(drawn.screens.size()),
                                  drawn.events);
  std::vector<std::string> outcomes;
  for (const PromptDecisions::Prompt& prompt : decisions.Prompts()) {
    const std::string decision = PromptDecisions::Decision(prompt);
    const Item* card = CardOf(items, "display " + std::to_string(prompt.display + 1));
    ASSERT_NE(card, nullptr);
    EXPECT_NE(TextWithin(items, card->box).find(": " + decision), std::string::npos) << decision;
    const std::string outcome = (prompt.touched ? std::to_string(prompt.touched->x) + "," +
                                                      std::to_string(prompt.touched->y)
                                                : "") +
                                decision;
    if (std::find(outcomes.begin(), outcomes.end(), outcome) == outcomes.end()) {
      outcomes.push_back(outcome);
    }
  }
  // The driver's touch points are figures for the legend; the cards say what was decided.
  size_t rows = 0;
  std::vector<std::string> legend;
  for (const Item& item : items) {
    if (item.kind != Item::Kind::kText) continue;
    const bool inCard = std::any_of(items.begin(), items.end(), [&item](const Item& c) {
      return c.kind == Item::Kind::kCard && Inside(item.box, c.box);
    });
    if (inCard) {
      EXPECT_EQ(item.text.find("touched at"), std::string::npos) << item.text;
      continue;
    }
    legend.push_back(item.text);
    if (item.text.starts_with("prompt")) ++rows;
  }
  EXPECT_EQ(rows, outcomes.size());
  // Each display's row of the legend gives its dpi, or says that the rig gives none.
  for (size_t i = 0; i < drawn.displays.size(); ++i) {
    const std::optional<uint32_t>& dpi = drawn.displays[i].dpi;
    const std::string row = "display " + std::to_string(i + 1) + " ";
    const std::string words = dpi ? " " + std::to_string(*dpi) + " dpi" : " dpi not given";
    EXPECT_EQ(std::count_if(legend.begin(), legend.end(),
                            [&](const std::string& line) {
                              return line.starts_with(row) && line.find(words) != std::string::npos;
                            }),
              1)
        << row << words;
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, LayoutTest, ::testing::ValuesIn(Layouts()),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                           return param.param.name;
                         });

// A page of many sites draws their pictures side by side: one picture drawn on several threads at
// once comes out as it does alone.
TEST(DesktopPictureThreads, DrawTheSameOnEveryThread) {
  const std::vector<Layout> layouts = Layouts();
  const auto wrong = std::find_if(layouts.begin(), layouts.end(), [](const Layout& l) {
    return std::string_view(l.name) == "WrongTouches";
  });
  ASSERT_NE(wrong, layouts.end());
  const Drawn drawn = Draw(wrong->rig);
  const DesktopPicture picture = drawn.Picture();
  std::vector<std::string> svgs(4);
  std::vector<std::thread> threads;
  for (std::string& svg : svgs) threads.emplace_back([&picture, &svg] { svg = picture.Svg(); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& svg : svgs) EXPECT_EQ(svg, drawn.drawing.svg);
}

// Colour vision as simulated by Machado, Oliveira and Fernandes (2009) at severity 1.0, on
// linear RGB; the greyscale view is the luminance alone.
struct Vision {
  const char* name;
  std::array<std::array<double, 3>, 3> matrix;
};

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of a colour as someone with that vision sees it.
double SeenLuminance(const Rgb& colour, const Vision& vision) {
  const std::array<double, 3> in = {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
  std::array<double, 3> out{};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t k = 0; k < 3; ++k) out[row] += vision.matrix[row][k] * in[k];
    out[row] = std::clamp(out[row], 0.0, 1.0);
  }
  return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

// A fault mark and a good mark stand apart for everyone: between every colour of the one and
// every colour of the other, a contrast ratio of at least 3 (what WCAG asks of graphics) in
// normal vision, greyscale, protanopia and deuteranopia.
TEST(PictureColours, FaultsStandApartFromGoodMarksWithoutColourVision) {
  const std::vector<Vision> visions = {
      {"normal and greyscale", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
      {"protanopia",
       {{{0.152286, 1.052583, -0.204868},
         {0.114503, 0.786281, 0.099216},
         {-0.003882, -0.048116, 1.051998}}}},
      {"deuteranopia",
       {{{0.367322, 0.860646, -0.227968},
         {0.280085, 0.672501, 0.047413},
         {-0.011820, 0.042940, 0.968881}}}},
  };
  for (const Vision& vision : visions) {
    for (const char* fault : PictureCanvas::kFaultColours) {
      for (const char* good : PictureCanvas::kGoodColours) {
        const double a = SeenLuminance(Colour(fault), vision);
        const double b = SeenLuminance(Colour(good), vision);
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 3.0)
            << vision.name << ": " << fault << " against " << good;
      }
    }
  }
  // The check can fail: the old red and brown of a misaligned boundary and a good one.
  const double red = SeenLuminance(Colour("#f4a49c"), visions[1]);
  const double brown = SeenLuminance(Colour("#f8cf94"), visions[1]);
  EXPECT_LT((std::max(red, brown) + 0.05) / (std::min(red, brown) + 0.05), 3.0);
}

TEST_F(DesktopPictureTest, FixturesLabelsAreReadable) {
  for (const char* rig : {SUITE_PICTURE_RIG, SUITE_MISALIGNED_RIG}) {
    RunAndCheck("pelmar", rig);
    ExpectEveryTextReadable(svg_, folder_.path());
  }
}

// The user touched the wrong panels: each screen aligned to the other display is a fault mark
// there that names where it is mounted, and the display it is mounted on carries a mark that says
// where it went; one no prompt named stays on the primary and says so too.
TEST_F(DesktopPictureTest, ScreensAlignedToAnotherDisplayThanTheirsAreMarkedOnBoth) {
  RunAndCheck("pelmar", SUITE_MISALIGNED_RIG);
  const Item* first = CardOf(items_, "display 1");
  const Item* second = CardOf(items_, "display 2");
  ASSERT_TRUE(first != nullptr && second != nullptr);
  struct Expected {
    int32_t screen;
    const Item* ended;
    const Item* mounted;
    const char* why;
  };
  for (const Expected& e :
       {Expected{0, first, second, "WRONG DISPLAY: mounted on display 2"},
        Expected{1, second, first, "WRONG DISPLAY: mounted on display 1"},
        Expected{2, first, second,
                 "WRONG DISPLAY: mounted on display 2; no prompt named it, so it went to the "
                 "primary"}}) {
    SCOPED_TRACE(e.screen);
    const Item* mark = MarkOf(items_, e.screen);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->fault && mark->sign);
    EXPECT_TRUE(Inside(mark->box, e.ended->box));
    EXPECT_NE(TextWithin(items_, mark->box).find(e.why), std::string::npos)
        << TextWithin(items_, mark->box);
    const std::string mountedHere =
        "touch screen " + std::to_string(e.screen + 1) + " is MOUNTED HERE";
    EXPECT_NE(TextWithin(items_, e.mounted->box).find(mountedHere), std::string::npos);
  }
  // The prompts on the card of the display they covered: the mouse press far from every band,
  // and the prompt nobody touched.
  const std::string onFirst = TextWithin(items_, first->box);
  const std::string onSecond = TextWithin(items_, second->box);
  EXPECT_NE(onFirst.find("prompt 1: touch screen 1 tied to display 1"), std::string::npos);
  EXPECT_NE(onFirst.find("prompt 3: touch named no screen"), std::string::npos);
  EXPECT_NE(onSecond.find("prompt 2: touch screen 2 tied to display 2"), std::string::npos);
  EXPECT_NE(onSecond.find("prompt 4: no touch"), std::string::npos);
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
        PromptCase{"FirstBand", 0, 0, ui::Point{5, 75}, 3, "touch screen 1 tied to display 1"},
        PromptCase{"LastScreensBand", 0, 0, ui::Point{29, 75}, 3,
                   "touch screen 3 tied to display 1"},
        PromptCase{"PastTheLastScreen", 0, 0, ui::Point{30, 75}, 3, "touch named no screen"},
        PromptCase{"FromTheLeftDisplay", 1, 0, ui::Point{1295, 75}, 3,
                   "touch screen 2 tied to display 2"},
        // Pelmar's division truncates toward zero: just left of the origin is still screen 0.
        PromptCase{"JustLeftOfTheOrigin", 1, 0, ui::Point{1271, 75}, 3,
                   "touch screen 1 tied to display 2"},
        PromptCase{"TenLeftOfTheOrigin", 1, 0, ui::Point{1270, 75}, 3, "touch named no screen"},
        PromptCase{"LastAssociatedScreen", 0, 0, ui::Point{315, 75}, 40,
                   "touch screen 32 tied to display 1"},
        PromptCase{"BeyondTheAssociation", 0, 0, ui::Point{325, 75}, 40, "touch named no screen"},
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
                                    "on display 1",
                                    "partly off the desktop"},
                      StrayBoundary{"Inverted",
                                    {kLow, kHigh, kLow, kHigh, 0, 0, 2},
                                    "on display 1",
                                    "degenerate, partly off the desktop"},
                      StrayBoundary{"FarAway",
                                    {kHigh, kHigh - 5, -2000000, -2000010, 0, 0, 2},
                                    "on no display",
                                    "off the desktop"},
                      StrayBoundary{"OnePixel", {0, 0, 0, 0, 0, 0, 0}, "on display 1", ""}),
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
