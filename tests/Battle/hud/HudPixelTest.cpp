// The battle HUD with the shipped art on the first mission of Border Fields,
// drawn through the real OpenGL backend at 1024 x 768: the range circle under
// a tower (tinted by whether its place is allowed), the tower panel, the
// tower's bars, the counters, the wave number and the wave-entry markers.
// With GAME_SCREENSHOT_DIR set, the frame is written there as a PPM picture.
#include <gtest/gtest.h>

#include "Battle/cPanZoom.h"
#include "Battle/hud/cEntryPointMarkerExt.h"
#include "Battle/hud/cHealthBar.h"
#include "Battle/hud/cMainWaveMarker.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/hud/cWaveInfoEffect.h"
#include "Battle/towers/cTowerBase.h"
#include "HudFixture.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cPerks.h"
#include "Progress/cTowersHierarchy.h"

namespace {

class HudPixelTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    copyHudData({"atlases/maps.png", "atlases/towers.png", "maps/world_1_mission_1.png",
                 "game/worlds.xml", "game/world_1.xml", "game/world_2.xml", "game/world_3.xml",
                 "game/masks/world_1_mission_1.mask", "game/statistic.xml", "game/digits.xml",
                 "game/healthbar.xml", "game/main_wave_marker.xml", "game/towerinfo.xml",
                 "game/towers_hierarchy.xml", "common/perks.xml"});
    if (!startBattle(true)) GTEST_SKIP() << "no OpenGL context here";
    loadTowersHierarchy();
    m_perks = new cPerks();
    m_world = loadLevel();
    m_camera = std::make_unique<cPanZoom>(m_world.get(), 2.0f, 1.0f);
    m_camera->resetView();
    cNode* root = getTowersHierarchy(1)->getRootNode(0);
    ASSERT_NE(root, nullptr);
    m_tower = std::make_unique<cTowerBase>(nullptr, 0, root);
    std::vector<Engine::cVector2> cells;
    m_world->collectCellCenters(1, cells);
    ASSERT_FALSE(cells.empty());
    // A cell well inside the screen, so the whole panel shows.
    m_cell = cells.front();
    for (const Engine::cVector2& c : cells)
      if (c.x > 300 && c.x < 700 && c.y > 250 && c.y < 550) m_cell = c;
    m_tower->setPosition(m_cell);
  }
  void TearDown() override {
    m_tower.reset();
    m_camera.reset();
    m_world.reset();
    delete m_perks;
    unloadTowersHierarchy();
    HudFixture::TearDown();
  }
  // The field, the circle (when asked) and the HUD.
  test::BackBuffer drawFrame(bool circle, cTowerInfo& info, const char* screenshot,
                             cMainWaveMarker* markers = nullptr, cStatistic* stats = nullptr,
                             cWaveInfoEffect* effect = nullptr) {
    beginDraw();
    m_camera->apply();
    m_world->drawBackground();
    if (circle) info.updateRangeCircle();
    cHealthBar bars;
    bars.drawTowerBars(m_tower.get(), true);
    if (markers) markers->draw();
    if (stats) stats->draw();
    if (effect) effect->draw();
    if (screenshot) info.handleButtons();
    return endDrawPixels(screenshot);
  }

  cPerks* m_perks = nullptr;
  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cPanZoom> m_camera;
  std::unique_ptr<cTowerBase> m_tower;
  Engine::cVector2 m_cell;
};

TEST_F(HudPixelTest, RangeCircleTintsTheFieldWithinTheTowersRange) {
  cTowerInfo info(m_world.get(), m_camera.get());
  info.setTower(m_tower.get());
  const int x = int(m_cell.x), y = int(m_cell.y);
  const test::BackBuffer plain = drawFrame(false, info, nullptr);
  const test::BackBuffer ringed = drawFrame(true, info, nullptr);
  // Inside the range (the first level reaches beyond 60 units) the field is
  // lightened; far outside it nothing changes.
  const std::uint32_t before = plain.at(x + 60, y + 6), after = ringed.at(x + 60, y + 6);
  EXPECT_GT((after >> 8) & 0xFF, (before >> 8) & 0xFF) << std::hex << before << " " << after;
  EXPECT_TRUE(test::nearColor(plain.at(x + 400 > 1023 ? x - 400 : x + 400, y),
                              ringed.at(x + 400 > 1023 ? x - 400 : x + 400, y), 2));
  // Over a cell where it may not stand the circle turns red.
  m_tower->setPosition(Engine::cVector2(4.0f, 4.0f));
  const test::BackBuffer plainWrong = drawFrame(false, info, nullptr);
  const test::BackBuffer wrong = drawFrame(true, info, nullptr);
  const std::uint32_t w0 = plainWrong.at(40, 10), w1 = wrong.at(40, 10);
  EXPECT_GT(int((w1 >> 16) & 0xFF) - int((w0 >> 16) & 0xFF),
            int((w1 >> 8) & 0xFF) - int((w0 >> 8) & 0xFF))
      << std::hex << w0 << " " << w1;
}

TEST_F(HudPixelTest, WholeHudOverTheField) {
  m_state->m_money = 250;
  m_state->m_lives = 18;
  m_world->startWave(1);
  cMainWaveMarker markers(m_world.get(), m_camera.get());
  markers.rebuildEntries(true);
  for (int i = 0; i < 8; ++i) markers.update(1.0f / 60.0f);
  cStatistic stats;
  stats.setWave(2, 4);
  stats.update(0.016f);
  cWaveInfoEffect effect;
  effect.show(2);
  effect.update(0.7f);
  cTowerInfo info(m_world.get(), m_camera.get());
  m_tower->takeDamage(40.0f, Engine::cVector2(), iTarget::kDirectHit);
  m_tower->fillExperience();
  info.setTower(m_tower.get());
  const test::BackBuffer frame = drawFrame(true, info, "hud_whole", &markers, &stats, &effect);
  // The wave number's amber digits in the middle of the screen.
  int amber = 0;
  for (int x = 462; x < 562; ++x) {
    const std::uint32_t p = frame.at(x, 384);
    const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    if (r > 200 && g > 120 && b < 130 && r - b > 100) ++amber;
  }
  EXPECT_GT(amber, 3);
  ASSERT_FALSE(markers.getEntryMarkers().empty());
  EXPECT_FALSE(markers.getEntryMarkers().front()->getShownMarkers().empty());
}

}  // namespace
