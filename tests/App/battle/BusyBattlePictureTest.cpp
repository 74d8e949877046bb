// A busy battle drawn on SDL's offscreen OpenGL: units of every kind along
// the roads with their smoke and fire, towers of the world's kinds (some of
// them burning), bullets in flight with their trails and the hits' effects.
// The particle draw groups merge the particles of a pass into a few draws;
// the frame they give must be the very frame drawn with every particle going
// out as it comes, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/pfParticlesLibrary.h"
#include "Progress/cGameState.h"

namespace {

// The building and spawning loops stop at these unit and tower counts. By the time the frames are
// drawn the battle has run on, so the test asks only for more than 60 of the 120 units and more
// than 50 of the 200 bullets.
constexpr int kUnits = 120;
constexpr int kTowers = 30;
constexpr int kBullets = 200;
constexpr int kEffects = 120;
// The loops pick from these lists with literal divisors (8 here, 3 for bullets, 4 for effects), so
// a name added to a list is reached only if its divisor grows too.
const char* const kUnitNames[] = {"soldier", "motorcycle", "tank_light", "tank_heavy",
                                  "spg",     "truck",      "fighter",    "bomber"};
const char* const kBulletNames[] = {"mg_bullet", "shell", "rocket"};
const char* const kEffectNames[] = {"hit_soldier", "shell_burst", "enemy_smoke", "hit_tecnics"};

class BusyBattlePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.seed = 20261216;
    // A tower cell everywhere, so the towers find room.
    const std::string mask =
        test::readFile(test::sourceDir() + "/data/game/masks/world_1_mission_1.mask");
    // The replacement keeps the real mask's length and sets each byte to 2, the cell size
    // buildTowers asks for. It has to be in the options before they are moved into the driver.
    options.dataFiles["game/masks/world_1_mission_1.mask"] = std::string(mask.size(), '\x02');
    m_driver = std::make_unique<test::GameDriver>(std::move(options));
    m_driver->setRasterizing(false);
    ASSERT_TRUE(m_driver->enterMainMenuWithProfile());
    cGameState::getInstance()->setComplexity(0);
    ASSERT_TRUE(m_driver->enterBattle(0, 0));
    m_game = getGame();
    ASSERT_NE(m_game, nullptr);
    // Units that get through must not end the battle before the frames are taken.
    cGameState::getInstance()->m_lives = 1000000000;
    m_game->setPause(false);
  }
  // The switch is static and outlives the fixture, and frame() leaves it at whatever was drawn
  // last.
  void TearDown() override { cExplodingManager::setDrawGroupsEnabled(true); }

  void buildTowers() {
    std::vector<Engine::cVector2> cells;
    m_game->getWorld()->collectCellCenters(2, cells);
    cTowersManager* towers = m_game->getTowersManager();
    int kind = 0;
    for (std::size_t i = 0; i < cells.size() && int(towers->getTowers().size()) < kTowers; ++i) {
      // Striding by a large prime scatters the towers instead of filling neighbouring cells. With
      // 100 cells the order runs 0, 19, 38, and no cell comes twice unless the cell count is a
      // multiple of 7919.
      const Engine::cVector2 cell = cells[(i * 7919) % cells.size()];
      if (!towers->isPlaceFree(cell, nullptr)) continue;
      // Refilled for each tower, so what the earlier ones cost cannot stop a later one.
      cGameState::getInstance()->setMoney(1000000);
      cTowerBase* tower = towers->startFloatingTower(kind, cTowersManager::kFromTowerSlot,
                                                     m_game->getWorld()->getWorldNumber());
      if (!tower) continue;
      tower->setPosition(cell);
      towers->releaseFloatingTower(cell, cell);
      kind = (kind + 1) % 3;
    }
    // Every third tower burns.
    int i = 0;
    for (cTowerBase* tower : towers->getTowers())
      if (i++ % 3 == 0) tower->setHealth(tower->getMaxHealth() * 0.3f);
  }

  void spawnUnits() {
    std::vector<cPath*> paths(m_game->getWorld()->getPaths().begin(),
                              m_game->getWorld()->getPaths().end());
    ASSERT_FALSE(paths.empty());
    cEnemyManager* enemies = m_game->getEnemyManager();
    const auto& ids = cEnemyManager::getEnemyUnitIds();
    // The second bound ends the loop after 480 tries if names are unknown or spawns do not add
    // units.
    for (int n = 0; int(enemies->getUnits().size()) < kUnits && n < 4 * kUnits; ++n) {
      const auto it = ids.find(kUnitNames[n % 8]);
      if (it == ids.end()) continue;
      const bool aircraft = cEnemyManager::getEnemyUnitKind(it->second) == 2;
      // Aircraft take the last path and ground units share the others: with four paths, n % 3
      // picks among the first three. The max keeps the divisor at 1 when there is a single path,
      // which both then use.
      cPath* path = aircraft ? paths.back() : paths[n % std::max<std::size_t>(1, paths.size() - 1)];
      // Spreads the units along their paths: n = 1, 2, 3 start at 0.37, 0.74 and 0.31 of the
      // samples. The fraction never passes 0.79, so no unit starts right at the end.
      const float progress = float((n * 37) % 80) / 100.0f * float(path->getSampleCount());
      enemies->spawnEnemy(it->second, 0xFFFFFFFFu, path->getId(), progress);
    }
  }

  void fireAndHit() {
    cExplodingManager* effects = cExplodingManager::getInstance();
    const auto& units = m_game->getEnemyManager()->getUnits();
    const auto& towers = m_game->getTowersManager()->getTowers();
    // The firing loop wraps its iterators round and dereferences them, which needs at least one
    // tower and one unit.
    ASSERT_TRUE(effects && !units.empty() && !towers.empty());
    int i = 0;
    for (cEnemyBase* unit : units)
      if (i < kEffects) effects->spawnEffect(kEffectNames[i++ % 4], &unit->getPosition(), true);
    auto tower = towers.begin();
    auto unit = units.begin();
    for (int n = 0; n < kBullets; ++n) {
      // Both iterators advance before use, so the first shot goes from the second tower to the
      // second unit, or from the only one when the list holds just one.
      if (++tower == towers.end()) tower = towers.begin();
      if (++unit == units.end()) unit = units.begin();
      m_game->getBulletsManager()->createBullet(kBulletNames[n % 3], (*tower)->getPosition(),
                                                (*unit)->getPosition(), (*tower)->getNode(), 0,
                                                *unit);
    }
  }

  void stepBattle(int steps) {
    for (int i = 0; i < steps; ++i) {
      cExplodingManager::getInstance()->update(cGame::kStep);
      m_game->simulate(cGame::kStep);
      // A step may leave the game paused; resuming here lets the remaining steps move the battle
      // on.
      if (cGameState::getInstance()->m_paused) m_game->setPause(false);
    }
  }

  // The frame as the game draws it now, and the draw calls it took.
  test::Screenshot frame(bool groups, std::uint64_t& draws) {
    cExplodingManager::setDrawGroupsEnabled(groups);
    pf::gfx::Device* device = Engine::iGraphics::getInstance()->getDevice();
    // The device's count keeps running, so a frame's draws are the difference around its
    // screenshot.
    const std::uint64_t before = device->stats().drawCalls;
    test::Screenshot shot = m_driver->screenshot();
    draws = device->stats().drawCalls - before;
    return shot;
  }

  static std::size_t differingPixels(const test::Screenshot& a, const test::Screenshot& b) {
    // Shots of different sizes cannot be compared entry by entry, so all entries of both count as
    // differing.
    if (a.width != b.width || a.height != b.height) return a.pixels.size() + b.pixels.size();
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
  }

  std::unique_ptr<test::GameDriver> m_driver;
  cGame* m_game = nullptr;
};

// No step runs between the three frames, so they show one battle state. The second grouped frame
// proves that drawing alone changes nothing, which leaves the groups as the cause of any
// difference from the plain one.
TEST_F(BusyBattlePictureTest, DrawGroupsChangeNoPixelOfTheFrame) {
  buildTowers();
  spawnUnits();
  stepBattle(20);
  fireAndHit();
  // Long enough for trails and hits to develop, short enough that many bullets are still flying.
  stepBattle(30);
  const std::uint64_t quadsBefore =
      cExplodingManager::getInstance()->getLibrary()->getStats().quadsQueued;
  std::uint64_t groupedDraws = 0, plainDraws = 0, againDraws = 0;
  const test::Screenshot grouped = frame(true, groupedDraws);
  const std::uint64_t particleQuads =
      cExplodingManager::getInstance()->getLibrary()->getStats().quadsQueued - quadsBefore;
  const test::Screenshot plain = frame(false, plainDraws);
  const test::Screenshot again = frame(true, againDraws);
  ASSERT_EQ(grouped.width, 1024u);
  // Two empty shots would compare as equal.
  ASSERT_FALSE(grouped.pixels.empty());
  // A busy scene, where the groups save draws.
  EXPECT_GT(m_game->getEnemyManager()->getUnits().size(), std::size_t(kUnits / 2));
  EXPECT_GT(m_game->getBulletsManager()->getBullets().size(), std::size_t(kBullets / 4));
  // Without plenty of particles the pixel comparison would pass while testing nothing.
  EXPECT_GT(particleQuads, 2000u);
  EXPECT_LT(groupedDraws, plainDraws);
  EXPECT_EQ(differingPixels(grouped, again), 0u) << "the same frame drawn twice";
  const std::size_t differing = differingPixels(grouped, plain);
  EXPECT_EQ(differing, 0u) << "pixels the draw groups changed (" << groupedDraws << " draws, "
                           << plainDraws << " without the groups)";
  if (differing != 0) {
    grouped.savePng(testing::TempDir() + "busy_battle_grouped.png");
    plain.savePng(testing::TempDir() + "busy_battle_plain.png");
  }
}

}  // namespace
