// The game over a data folder whose main font file is damaged (cut, a range
// count of 0 or 0xFFFFFFFF, its magic swapped): the file is reported once, in
// one line naming it and its fault, and the main menu's captions, all in that
// font, still show, drawn with another bundled font.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "TestSupport.h"

namespace {

constexpr const char* kMenu = "mainmenu/mainmenu.xml";
// The olive buttons whose captions are drawn in the main font, in cream.
const char* const kCaptionedButtons[] = {"btnachievements", "btnoptions", "btncredits", "btnexit"};

void putU32InFont(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

struct MenuFontDamage {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* fault;  // what the line says about the file
};

void PrintTo(const MenuFontDamage& damage, std::ostream* out) { *out << damage.name; }

const MenuFontDamage kMenuFontDamages[] = {
    {"Cut", [](std::string& b) { b.resize(b.size() - 3); }, "the file ends at byte 4017"},
    {"RangeCountZero", [](std::string& b) { putU32InFont(b, 4, 0); }, "(range count 0)"},
    {"RangeCountAllOnes", [](std::string& b) { putU32InFont(b, 4, 0xFFFFFFFFu); },
     "Range count 4294967295"},
    {"MagicSwapped", [](std::string& b) { std::swap(b[0], b[3]), std::swap(b[1], b[2]); },
     "not the font magic"},
};

// Light pixels on the shown button: its caption's.
int captionPixels(const test::GameDriver& game, const test::Screenshot& shot, const char* button) {
  int count = 0;
  const auto widget = game.findWidget(kMenu, button);
  EXPECT_TRUE(widget && widget->visible) << button;
  if (widget) {
    for (int y = int(widget->y); y < int(widget->y + widget->height); ++y) {
      for (int x = int(widget->x); x < int(widget->x + widget->width); ++x) {
        const std::uint32_t p = shot.pixels[std::size_t(y) * shot.width + std::size_t(x)];
        // The cream of the captions, or most of it at a glyph's blended edge;
        // the olive buttons have no pixel this light.
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        count += r >= 170 && g >= 165 && b >= 140;
      }
    }
  }
  return count;
}

class DamagedFontInGame : public ::testing::TestWithParam<MenuFontDamage> {};

TEST_P(DamagedFontInGame, IsReportedOnceAndTheMenuStaysReadable) {
  test::GameDriver::Options options;
  std::string font = test::bundledFile("fonts/main.font");
  GetParam().damage(font);
  options.dataFiles["fonts/main.font"] = font;
  test::GameDriver game(options);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  game.step(30);
  const test::Screenshot shot = game.screenshot();
  game.saveScreenshot(std::string(GAME_BINARY_DIR "/damaged_font_menu_") + GetParam().name +
                      ".png");

  std::vector<std::string> lines;
  for (const std::string& line : game.log())
    if (line.find("fonts/main.font") != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u) << "first: " << (lines.empty() ? "" : lines[0]);
  EXPECT_EQ(lines[0].rfind("(WW) Specified font 'fonts/main.font' is not valid. ", 0), 0u)
      << lines[0];
  EXPECT_NE(lines[0].find(GetParam().fault), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("Its texts are drawn with 'fonts/small.font' instead."),
            std::string::npos)
      << lines[0];

  // Each caption shows, in the smaller font: some 250 to 450 light pixels on
  // each button, where an invisible caption leaves none.
  for (const char* button : kCaptionedButtons)
    EXPECT_GT(captionPixels(game, shot, button), 100) << button;
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedFontInGame, ::testing::ValuesIn(kMenuFontDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
