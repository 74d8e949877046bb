// Interceptors of real control towers: the towers side of a battle (the
// towers fixture) whose radar tree is the control tower, its root "radar"
// (planes 1 2 3) and child "radar_b" (planes 2 2 2) with definitions in
// "game/interceptors.xml" for the world, its child "radar_a" without; the
// interceptors manager over them. A test step moves the enemies and the
// interceptors only: the towers stand by.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../towers/TowersFixture.h"
#include "InterceptorTypes.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Progress/cNode.h"

namespace interceptortest {

// The towers fixture's trees with planes on the radar tree.
inline std::string controlTrees() {
  std::string towers;
  for (const char* name : {"gun", "radar", "rocket", "spread"}) {
    const std::string n(name);
    const bool radar = n == "radar";
    towers += towerstest::treeNode(
        n, radar ? " planes=\"1 2 3\"" : "",
        towerstest::treeNode(n + "_a", radar ? " planes=\"1 1 1\"" : "", "", "200 80 90") +
            towerstest::treeNode(n + "_b", radar ? " planes=\"2 2 2\"" : "", "", "300 80 90"));
  }
  return "<h><worlds><world world_number=\"7\"><towers sell_coefficient=\"0.5\""
         " repair_coefficient=\"0.4\" hero_tower_price_coefficient=\"1.5\">" +
         towers + "</towers></world></worlds></h>";
}

class InterceptorFixture : public towerstest::TowersFixture {
 protected:
  // `types`: the interceptor definitions of the test's world.
  void startInterceptors(const std::string& types) {
    startTowers(towerstest::towersFile(), "", controlTrees());
    unlockAll();
    m_state->setMoney(100000);
    // After the towers fixture's own definitions: the test's replace them.
    writeData("game/interceptors.xml",
              "<doc><worlds><world world_number=\"7\">" + types + "</world></worlds></doc>");
    TowersFixture::startInterceptors();
  }
  // A control tower built at the cell, of node "a" (the tree's root), "b"
  // (radar_b) or "none" (radar_a), at the level, without the interceptors
  // it made itself: the test makes those it wants.
  cTowerBase* addTower(Engine::cVector2 at, const std::string& node = "a", unsigned level = 0) {
    cTowerBase* tower = build(1, at);
    if (!tower) return nullptr;
    if (node != "a") {
      // At the top of its node, an upgrade makes it the chosen child.
      tower->setLevel(2);
      tower->fillExperience();
      const Engine::cVector2 place = tower->getPosition();
      m_towers->upgradeTower(tower, node == "none");
      tower = nullptr;
      for (cTowerBase* t : m_towers->getTowers())
        if (t->getPosition().x == place.x && t->getPosition().y == place.y) tower = t;
      if (!tower) return nullptr;
    }
    tower->setLevel(std::int32_t(level));
    m_interceptors->removeTowerInterceptors(tower->getTargetId());
    return tower;
  }
  cEnemyBase* spawn(int unitId, int pathId, float progress) {
    return m_enemies->spawnEnemy(unitId, 0xFFFFFFFFu, pathId, progress);
  }
  // The enemies are gone (as when the battle ends).
  void dropEnemies() {
    delete m_enemies;
    m_enemies = nullptr;
  }
  // One battle step: the enemies, then the interceptors.
  void step(float dt = 1.0f / 60.0f) {
    if (m_enemies) m_enemies->update(dt);
    m_interceptors->update(dt);
  }
  // Steps until `done` or the time runs out; the seconds it took (or -1).
  template <class Done>
  float stepUntil(Done done, float seconds = 30.0f) {
    for (int i = 0; i < int(seconds * 60.0f); ++i) {
      if (done()) return float(i) / 60.0f;
      step();
    }
    return done() ? seconds : -1.0f;
  }

};

}  // namespace interceptortest
