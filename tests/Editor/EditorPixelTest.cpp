// The editor's marks on the screen through the real OpenGL backend: the
// crossroads mode's circles, the paths mode's curve, legs and point squares,
// the bridges mode's point circles, and the shell's buttons. With
// GAME_SCREENSHOT_DIR set, each frame is also written there (PPM).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "EditorFixture.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

using editortest::smallCatalogue;
using editortest::smallWorld;

class EditorPixels : public editortest::EditorFixture {
 protected:
  void SetUp() override {
    writeData("game/worlds.xml", smallCatalogue());
    writeData(
        "game/w1.xml",
        smallWorld("<crossroads><crossroad position=\"500,300\" radius=\"60\"/></crossroads>"
                   "<pathes><path id=\"0\"><point point=\"100,500\"/><point point=\"300,500\"/>"
                   "<point point=\"500,500\"/><point point=\"700,500\"/></path></pathes>"
                   "<bridges><bridge rect=\"0,0,100,40\" hotspot=\"50,20\" position=\"300,650\""
                   " enter_pos=\"200,650\" exit_pos=\"400,650\"/></bridges>"));
    if (!startEditor(0, true)) GTEST_SKIP() << "no OpenGL context here";
  }
  test::BackBuffer drawEditor(int modeIndex, const char* name) {
    while (m_editor->getModeIndex() != modeIndex) m_editor->nextMode();
    frame();
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_editor->draw();
    m_renderer->endFrame();
    test::BackBuffer shot = test::readBackBuffer(m_graphics->getDevice(), 1024);
    if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR")) {
      std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
      out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
      for (std::uint32_t p : shot.pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
      }
    }
    return shot;
  }
  // Whether a pixel within 3 of (x, y) passes the test (outlines are thin).
  template <class Test>
  static bool anyNear(const test::BackBuffer& shot, int x, int y, Test&& test) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (test(shot.at(x + dx, y + dy))) return true;
    return false;
  }
  static int red(std::uint32_t p) { return (p >> 16) & 0xFF; }
  static int green(std::uint32_t p) { return (p >> 8) & 0xFF; }
  static int blue(std::uint32_t p) { return p & 0xFF; }
};

TEST_F(EditorPixels, CrossroadCirclesAreOutlinedInGreen) {
  const test::BackBuffer shot = drawEditor(3, "editor_crossroads");
  auto isGreen = [](std::uint32_t p) { return green(p) > 120 && red(p) < 40 && blue(p) < 40; };
  for (auto [x, y] : {std::pair{560, 300}, std::pair{440, 300}, std::pair{500, 240}})
    EXPECT_TRUE(anyNear(shot, x, y, isGreen)) << x << "," << y;
  EXPECT_EQ(shot.at(500, 300) & 0xFFFFFFu, 0u);  // the inside stays clear
}

TEST_F(EditorPixels, PathsShowTheirCurveAndPointSquares) {
  const test::BackBuffer shot = drawEditor(1, "editor_paths");
  // An unselected path is violet: its curve near the middle, its first point's square.
  auto violet = [](std::uint32_t p) { return red(p) > 100 && blue(p) > 200 && green(p) < 40; };
  EXPECT_TRUE(anyNear(shot, 400, 500, violet));
  EXPECT_TRUE(violet(shot.at(103, 497)));  // the square centred on the first point
  // The last point's square is red.
  EXPECT_GT(red(shot.at(697, 503)), 200);
  EXPECT_LT(blue(shot.at(697, 503)), 40);
}

TEST_F(EditorPixels, BridgePointsAreCircledAndTheButtonsStand) {
  const test::BackBuffer shot = drawEditor(4, "editor_bridges");
  // Enter point (200, 650) and exit point (400, 650): blue circles of 50.
  auto isBlue = [](std::uint32_t p) { return blue(p) > 200 && red(p) < 40 && green(p) < 40; };
  EXPECT_TRUE(anyNear(shot, 150, 650, isBlue));
  EXPECT_TRUE(anyNear(shot, 450, 650, isBlue));
  // The shell's "undo" button face and the mode's own button.
  EXPECT_NE(shot.at(20, 20) & 0xFFFFFFu, 0u);
  EXPECT_NE(shot.at(1024 - 200, 750) & 0xFFFFFFu, 0u);
}

}  // namespace
