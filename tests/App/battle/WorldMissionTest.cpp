// The first mission of the campaign loaded from the bundled data inside the
// running game: its level, its waves releasing units at fixed steps, the
// camera over it and the mid-mission save under the player's profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Battle/BattleSave.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cCrossroadZone.h"
#include "Battle/cPanZoom.h"
#include "Battle/cSaveReader.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cEnemyWaveSpawner.h"
#include "Engine/MathHelpers.h"
#include "GameDriver.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "TestSupport.h"

namespace {

// What a wave left behind after each fixed step: units alive, lives, money.
struct StepRecord {
  std::size_t units;
  int lives;
  int money;
  bool operator==(const StepRecord&) const = default;
};

// Plays wave 0 of the loaded mission with a fresh enemy manager for a minute
// of fixed steps from a seeded generator, recording every step.
std::vector<StepRecord> playFirstWave(cWorld& world, unsigned seed) {
  Engine::seedRandom(seed);
  cEnemyManager enemies;
  enemies.setWorld(&world);
  cGameState* state = cGameState::getInstance();
  state->m_lives = 20;
  world.startWave(0);
  std::vector<StepRecord> record;
  for (int step = 0; step < 3600; ++step) {
    world.update(1.0f / 60.0f);
    enemies.update(1.0f / 60.0f);
    record.push_back({enemies.getUnits().size(), state->m_lives, state->getMoney()});
  }
  return record;
}

TEST(WorldMission, BorderFieldsFirstMissionLoadsAndPlaysItsWaves) {
  test::GameDriver game;
  ASSERT_TRUE(game.skipSplash());
  ASSERT_NE(cGameState::getInstance(), nullptr);
  cConstructionsManager constructions;
  {
    cWorld world;
    // The waves find their unit types in the world's units table as they load.
    cEnemyWaveSpawner spawner(&world);
    ASSERT_TRUE(world.loadWorld(0));
    EXPECT_EQ(world.getWorldNumber(), 1);
    EXPECT_EQ(world.getMissionCount(), test::bundledMissionCounts().at(0)) << "every mission of its file";
    ASSERT_TRUE(world.loadMission(0));
    EXPECT_EQ(cGameState::getInstance()->getMoney(), 250);

    // The level: three paths (two with a satellite), bridges on both roads,
    // one crossroad, a tower place, cells of both sizes, four waves.
    ASSERT_EQ(world.getPaths().size(), 3u);
    EXPECT_EQ(world.getPathById(1)->getSatellites().size(), 1u);
    EXPECT_EQ(world.getPathById(2)->getSatellites().size(), 1u);
    EXPECT_TRUE(world.getPathById(3)->getSatellites().empty());
    EXPECT_EQ(world.getPathById(1)->getBridges().size(), 1u);
    EXPECT_EQ(world.getPathById(2)->getBridges().size(), 1u);
    ASSERT_EQ(constructions.getCrossroads().size(), 1u);
    EXPECT_EQ(constructions.getCrossroads()[0]->getRecords().size(), 4u);
    EXPECT_EQ(world.getExtraTowerPlaces().size(), 1u);
    std::vector<Engine::cVector2> cells;
    world.collectCellCenters(2, cells);
    EXPECT_GT(cells.size(), 10u);
    world.collectCellCenters(1, cells);
    EXPECT_GT(cells.size(), 20u);
    // No tower cell lies on a road (aircraft may fly over them).
    for (const Engine::cVector2& c : cells)
      for (int id : {1, 2}) {
        const cPath* road = world.getPathById(id);
        Engine::cVector2 p;
        road->getSample(road->findNearestSample(c.x, c.y), &p);
        EXPECT_GT((p - c).getLength(), 30.0f) << c.x << "," << c.y;
      }
    ASSERT_EQ(world.getWaveCount(), 4u);
    EXPECT_TRUE(world.nextWaveHasUnitKind(3));

    cPanZoom camera(&world, 2.0f, 1.0f);
    camera.resetView();
    EXPECT_FLOAT_EQ(camera.getZoom(), 1.0f);

    // Wave 0 sends its fourteen soldiers along the roads with the real enemy
    // manager; those that get through cost lives. The same seed plays the
    // same battle, step for step.
    cGameState::getInstance()->m_skipNextBattleSave = true;
    const int money = cGameState::getInstance()->getMoney();
    const std::vector<StepRecord> first = playFirstWave(world, 11);
    std::size_t most = 0;
    for (const StepRecord& r : first) most = std::max(most, r.units);
    EXPECT_GT(most, 0u) << "no unit was released";
    EXPECT_EQ(first.back().units, 0u) << "a minute is enough for every soldier to get through";
    EXPECT_EQ(first.back().lives, 20 - 14) << "each soldier reaching the base costs a life";
    EXPECT_EQ(first.back().money, money) << "no tower shot, nothing earned";
    cGameState::getInstance()->setMoney(money);
    EXPECT_EQ(playFirstWave(world, 11), first);

    // The save at the next wave start, under the player's profile.
    cGameState::getInstance()->m_skipNextBattleSave = false;
    cGameState::getInstance()->ensureProfile();
    world.startWave(1);
    struct WorldOnly : iSerializable {
      cWorld* w;
      void save(Engine::iFile* f) override { w->save(f); }
      void restore(Engine::iFile* f) override { w->restore(f); }
    } stream;
    stream.w = &world;
    const bool written = writeBattleSave({{&stream, cWorld::check}});
    if (!written)
      for (const std::string& line : game.log())
        if (line.find("battle save") != std::string::npos) ADD_FAILURE() << line;
    ASSERT_TRUE(written);
    EXPECT_TRUE(isBattleSaveFor(1, cGameState::getInstance()->m_currentMission));
    EXPECT_TRUE(
        readBattleSave(1, cGameState::getInstance()->m_currentMission, {{&stream, cWorld::check}}));
    EXPECT_TRUE(deleteBattleSave());
  }
}

}  // namespace
