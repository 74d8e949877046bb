// The first mission of the campaign loaded from the bundled data inside the
// running game: its level, its waves releasing units at fixed steps, the
// camera over it and the mid-mission save under the player's profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/BattleSave.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cCrossroadZone.h"
#include "Battle/cPanZoom.h"
#include "Battle/cSaveReader.h"
#include "Battle/cWorld.h"
#include "Battle/iWaveSpawner.h"
#include "GameDriver.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"

namespace {

// The unit names the campaign's waves use, with their kinds.
class CampaignSpawner : public iWaveSpawner {
 public:
  bool findUnitType(const std::string& name, int& type, int& kind) override {
    const char* names[] = {"soldier", "motorcycle", "light_tank", "heavy_tank", "fighter"};
    const int kinds[] = {0, 3, 1, 1, 2};
    for (int i = 0; i < 5; ++i)
      if (name == names[i]) {
        type = i;
        kind = kinds[i];
        return true;
      }
    return false;
  }
  int getUnitKind(int type) override { return type >= 0 && type < 5 ? type : -1; }
  const std::vector<cPath*>& getPaths() override { return world->getPaths(); }
  sResult spawn(const sRequest& request) override {
    spawned.push_back(request);
    return {true, 0};
  }
  const cWorld* world = nullptr;
  std::vector<sRequest> spawned;
};

TEST(WorldMission, BorderFieldsFirstMissionLoadsAndPlaysItsWaves) {
  test::GameDriver game;
  ASSERT_TRUE(game.skipSplash());
  ASSERT_NE(cGameState::getInstance(), nullptr);
  cConstructionsManager constructions;
  CampaignSpawner spawner;
  {
    cWorld world;
    spawner.world = &world;
    ASSERT_TRUE(world.loadWorld(0));
    EXPECT_EQ(world.getWorldNumber(), 1);
    EXPECT_GE(world.getMissionCount(), 5);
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

    // Wave 0 releases all its units within a minute of fixed steps.
    cGameState::getInstance()->m_skipNextBattleSave = false;
    world.startWave(0);
    int steps = 0;
    while (!world.update(1.0f / 60.0f) && steps < 3600) ++steps;
    EXPECT_EQ(spawner.spawned.size(), 14u);

    // The save at the next wave start, under the player's profile.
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
