// A battle's enemy side over real parts: the data folder with a world
// catalogue naming a units file, the real file and resource managers, a game
// state, a real world whose mission has straight paths, and the enemy
// manager walking them. The random generator is seeded, so every run draws
// the same numbers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../Progress/ProgressFixture.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/MathHelpers.h"
#include "Gfx/path/cPath.h"

namespace enemytest {

// One unit type of each kind; the ids are the armour classes.
inline std::string unitsFile(const std::string& extra = "") {
  return "<doc><units>"
         "<soldier internal_id=\"0\" kind=\"0\" speed=\"60\" health=\"10\" money=\"5\""
         " path_deviation=\"0\" self_radius=\"6\"><base/></soldier>"
         "<moto internal_id=\"1\" kind=\"3\" speed=\"90\" health=\"40\" money=\"8\""
         " self_radius=\"10\"><base/></moto>"
         "<tank_light internal_id=\"2\" kind=\"1\" speed=\"40\" health=\"100\" money=\"20\""
         " self_radius=\"14\"><base/></tank_light>"
         "<tank_heavy internal_id=\"3\" kind=\"1\" speed=\"30\" health=\"300\" money=\"40\""
         " self_radius=\"18\"><base/></tank_heavy>"
         "<truck internal_id=\"5\" kind=\"1\" speed=\"50\" health=\"80\" money=\"15\""
         " self_radius=\"14\"><base/>"
         "<troop_carrier count=\"3\" contain_id=\"soldier\" delta_time=\"2\"><base_destroyed/>"
         "</troop_carrier></truck>"
         "<fighter internal_id=\"6\" kind=\"2\" speed=\"80\" health=\"60\" money=\"25\""
         " self_radius=\"16\" path_deviation=\"0\"><base/><aircraft "
         "altitude=\"40\"><base/></aircraft>"
         "</fighter>"
         "<bomber internal_id=\"7\" kind=\"2\" speed=\"50\" health=\"200\" money=\"50\""
         " self_radius=\"20\" path_deviation=\"0\"><base/></bomber>" +
         extra + "</units></doc>";
}

// A straight path of the world file along y = `y`, 1200 units long.
inline std::string straightPath(int id, float y) {
  std::string path = "<path id=\"" + std::to_string(id) + "\">";
  for (int x = -100; x <= 1100; x += 100)
    path += "<p point=\"" + std::to_string(x) + "," + std::to_string(y) + "\"/>";
  return path + "</path>";
}

class EnemyFixture : public progresstest::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    writeData("game/worlds.xml",
              "<worlds_catalogue world_size=\"1024,768\"><worlds>"
              "<world world_number=\"1\" path=\"game/w1.xml\" units_path=\"game/units_a.xml\"/>"
              "<world world_number=\"2\" path=\"game/w2.xml\" units_path=\"game/units_b.xml\"/>"
              "</worlds></worlds_catalogue>");
    writeData("game/units_a.xml", unitsFile());
    writeData("game/units_b.xml", unitsFile());
  }
  void TearDown() override {
    delete cEnemyManager::getInstance();
    cEnemyManager::releaseEnemyUnitTypes();
    cEnemyManager::resetWorldUnitsPaths();
    m_paths.clear();
    m_pathList = nullptr;
    m_world.reset();
    ProgressFixture::TearDown();
  }

  // Services, game state, the world with two straight paths (ids 1 and 2
  // along y = 100 and y = 400) and the paths of `extraPaths` (elements of
  // the world file), and the manager.
  void startBattle(unsigned seed = 7, const std::string& extraPaths = "") {
    writeData("game/w1.xml",
              "<w><mission money_start=\"100\" lives=\"20\"><background>"
              "<background rect=\"0,0,1024,768\"/><pathes>" +
                  straightPath(1, 100.0f) + straightPath(2, 400.0f) + extraPaths +
                  "</pathes></background></mission></w>");
    start();
    m_state = new cGameState();
    m_world = std::make_unique<cWorld>();
    EXPECT_TRUE(m_world->loadWorld(0));
    EXPECT_TRUE(m_world->loadMission(0));
    for (cPath* path : m_world->getPaths()) m_paths[path->getId()] = path;
    m_pathList = &m_world->getPaths();
    m_state->m_lives = 20;
    m_state->setMoney(100);
    Engine::seedRandom(seed);
    m_manager = newManager();
  }
  // A manager (of the current world's unit types with `withWorld`) walking
  // the world's paths.
  cEnemyManager* newManager(bool withWorld = true) {
    auto* manager = new cEnemyManager(withWorld);
    manager->setWorld(m_world.get());
    return manager;
  }
  cEnemyBase* spawn(int unitId, int pathId = 1, float progress = 0.0f) {
    return m_manager->spawnEnemy(unitId, 0xFFFFFFFFu, pathId, progress);
  }
  // Fixed steps of 1/60 s.
  void run(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) m_manager->update(1.0f / 60.0f);
  }

  cGameState* m_state = nullptr;
  cEnemyManager* m_manager = nullptr;
  std::unique_ptr<cWorld> m_world;
  // The world's paths by id, and in its order.
  std::map<int, cPath*> m_paths;
  const std::vector<cPath*>* m_pathList = nullptr;
};

// A tower as enemy cannons see it: a position, a radius and health.
class TowerStandIn : public iTarget {
 public:
  TowerStandIn(int id, Engine::cVector2 position) : m_id(id), m_position(position) {}
  int getHealthPercent() override { return int(m_health); }
  float getRadius() override { return 10.0f; }
  const Engine::cVector2& getPosition() override { return m_position; }
  void takeDamage(const float& damage, const Engine::cVector2&, const int&) override {
    m_health -= damage;
  }
  int getTargetType() override { return kTower; }
  int getTargetId() override { return m_id; }

  int m_id;
  Engine::cVector2 m_position;
  float m_health = 100.0f;
};

}  // namespace enemytest
