// A battle's enemy side over real parts: the data folder with a world
// catalogue naming a units file, the real file and resource managers, a game
// state, straight real paths, the enemy manager, and the links to the world,
// towers and constructions set by the test. The random generator is seeded,
// so every run draws the same numbers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../Progress/ProgressFixture.h"
#include "Enemies/EnemyWorldLink.h"
#include "Enemies/cEnemyBase.h"
#include "Enemies/cEnemyManager.h"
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

class EnemyFixture : public progresstest::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    writeData("game/worlds.xml",
              "<worlds_catalogue><worlds>"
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
    enemyWorldLink() = EnemyWorldLink();
    m_paths.clear();
    ProgressFixture::TearDown();
  }

  // Services, game state, two straight paths (ids 1 and 2, 1000 units long)
  // and the manager.
  void startBattle(unsigned seed = 7) {
    start();
    m_state = new cGameState();
    m_state->m_lives = 20;
    m_state->setMoney(100);
    Engine::seedRandom(seed);
    addPath(1, 100.0f);
    addPath(2, 400.0f);
    enemyWorldLink().getPathById = [this](int id) -> cPath* {
      auto it = m_paths.find(id);
      return it == m_paths.end() ? nullptr : it->second.get();
    };
    enemyWorldLink().getPaths = [this]() { return &m_pathList; };
    enemyWorldLink().onBoxHit = [this] { ++m_boxHits; };
    m_manager = new cEnemyManager();
  }
  cPath* addPath(int id, float y) {
    auto path = std::make_unique<cPath>();
    for (int x = -100; x <= 1100; x += 100) path->addBasePoint(Engine::cVector2(float(x), y));
    path->build();
    path->setId(id);
    cPath* raw = path.get();
    m_paths[id] = std::move(path);
    m_pathList.push_back(raw);
    return raw;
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
  std::map<int, std::unique_ptr<cPath>> m_paths;
  std::vector<cPath*> m_pathList;
  int m_boxHits = 0;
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
