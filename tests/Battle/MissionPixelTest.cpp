// The first mission of Border Fields drawn by the world with the shipped art
// at 1024 x 768 through the real OpenGL backend: the map, base, bridges and
// cell markers, and the cells' capacity frames while a tower is dragged.
// With GAME_SCREENSHOT_DIR set, each frame is also written there as a PPM
// picture for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Battle/cPanZoom.h"
#include "BattleFixture.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

class MissionPixelTest : public battletest::BattleFixture {
 protected:
  void SetUp() override {
    for (const char* name :
         {"atlases/maps.png", "maps/world_1_mission_1.png", "game/worlds.xml", "game/world_1.xml",
          "game/world_2.xml", "game/world_3.xml", "game/masks/world_1_mission_1.mask"})
      copyBundled(name);
    if (!startBattle(true)) GTEST_SKIP() << "no OpenGL context here";
  }
  // One frame of the level with a tower of that platform size dragged (0: none).
  test::BackBuffer drawLevel(cWorld& world, int dragged, const char* name) {
    cPanZoom camera(&world, 2.0f, 1.0f);
    camera.resetView();
    world.setFloatingPlatformSize(dragged);
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    camera.apply();
    world.drawBackground();
    world.drawCells(true);
    world.drawCells(false);
    m_renderer->endFrame();
    test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
    if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR")) {
      std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
      out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
      for (std::uint32_t p : frame.pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
      }
    }
    return frame;
  }
  // The screen point inside the first cell holding that capacity, 6 units in
  // from its top-left corner (on the marker's fill, inside its frame).
  static Engine::cVector2 cellWith(const cWorld& world, std::uint8_t capacity) {
    const auto& mask = world.getMask();
    for (std::size_t i = 0; i < mask.size(); ++i)
      if (mask[i] == capacity) {
        const int c = static_cast<int>(i) % world.getColumns();
        const int r = static_cast<int>(i) / world.getColumns();
        return Engine::cVector2(world.getGridOrigin().x + c * 40 + 20,
                                world.getGridOrigin().y + r * 40 + 20);
      }
    ADD_FAILURE() << "no cell of capacity " << int(capacity);
    return Engine::cVector2();
  }
  static int red(std::uint32_t p) { return (p >> 16) & 0xFF; }
  static int green(std::uint32_t p) { return (p >> 8) & 0xFF; }
  // How far a pixel leans to red (blocked) or to green (fits a large tower).
  static int redness(std::uint32_t p) { return red(p) - green(p); }
};

TEST_F(MissionPixelTest, MapBaseBridgesAndCellsOfTheFirstMission) {
  auto world = loadLevel();
  ASSERT_EQ(world->getBackgroundWidth(), 1024);
  const test::BackBuffer frame = drawLevel(*world, 0, "mission_1_1");
  // The map covers the screen: no black left in the corners or the middle.
  for (auto [x, y] : {std::pair{2, 2}, std::pair{1021, 2}, std::pair{2, 765}, std::pair{1021, 765},
                      std::pair{512, 384}})
    EXPECT_FALSE(test::nearColor(frame.at(x, y), 0xFF000000u, 12)) << x << "," << y;
  // The base stands at (936, 384), the first bridge over the river at (562, 336):
  // neither shows the ground's or the water's colour at its centre.
  const std::uint32_t grass = frame.at(60, 700);
  EXPECT_FALSE(test::nearColor(frame.at(936, 384), grass, 30));
  const std::uint32_t bridge = frame.at(562, 336 - 20);
  EXPECT_GT(red(bridge), green(bridge) - 10);  // wood or steel, not river blue or grass
}

TEST_F(MissionPixelTest, DraggedTowerShowsCapacityFrames) {
  auto world = loadLevel();
  const Engine::cVector2 small = cellWith(*world, 1);
  const Engine::cVector2 large = cellWith(*world, 2);
  const test::BackBuffer idle = drawLevel(*world, 0, "cells_idle");
  const test::BackBuffer smallTower = drawLevel(*world, 1, "cells_small_tower");
  const test::BackBuffer largeTower = drawLevel(*world, 2, "cells_large_tower");
  auto at = [](const test::BackBuffer& f, const Engine::cVector2& p) {
    return f.at(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // A large tower does not fit a small cell: it turns red.
  EXPECT_GT(redness(at(largeTower, small)), redness(at(idle, small)) + 25);
  // A small tower fits both: the small cell turns amber, not red, and the
  // large cell turns green.
  EXPECT_LT(redness(at(smallTower, small)), redness(at(largeTower, small)) - 15);
  EXPECT_LT(redness(at(smallTower, large)), redness(at(idle, large)) - 8);
  // Once nothing is dragged the frames go back.
  const test::BackBuffer again = drawLevel(*world, 0, "cells_idle_again");
  EXPECT_TRUE(test::nearColor(at(again, small), at(idle, small), 2));
}

}  // namespace
