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

#include "../Towers/TowersFixture.h"
#include "Enemies/cInterceptor.h"
#include "Enemies/cInterceptorsManager.h"
#include "Progress/cNode.h"

namespace interceptortest {

// One control-tower type with fast, sure flight numbers; `changes` replaces
// or adds attributes of its "interceptor" element ("name=value;name=value"),
// `towerExtra` adds attributes to the type's own element.
inline std::string controlTowerType(const std::string& name, const std::string& changes = "",
                                    const std::string& towerExtra = "") {
  std::vector<std::pair<std::string, std::string>> attributes = {
      {"rect", "0,0,32,24"},
      {"reload_time", "2 2 2"},
      {"patrolling_radius", "0,70"},
      {"rotation_speed_deg", "60"},
      {"acceleration_patrolling_speed", "30"},
      {"rotation_to_target_speed_deg", "120 120 120"},
      {"acceleration_to_target_speed_deg", "60 60 60"},
      {"battle_speed_deg", "90"},
      {"acceleration_to_battle_speed_deg", "30"},
      {"battle_distance", "50"},
      {"health", "100 150 200"},
      {"falling_speed", "180 180 180"},
      {"acceleration_falling_speed", "90 90 90"},
      {"scale_max", "1"},
      {"scale_min", "0.5"},
      {"self_radius", "10"}};
  std::size_t at = 0;
  while (at < changes.size()) {
    std::size_t end = changes.find(';', at);
    if (end == std::string::npos) end = changes.size();
    const std::string item = changes.substr(at, end - at);
    const std::size_t eq = item.find('=');
    bool replaced = false;
    for (auto& attribute : attributes)
      if (attribute.first == item.substr(0, eq)) {
        attribute.second = item.substr(eq + 1);
        replaced = true;
      }
    if (!replaced) attributes.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    at = end + 1;
  }
  std::string text = "<" + name + " " + towerExtra + "><interceptor";
  for (const auto& attribute : attributes)
    text += " " + attribute.first + "=\"" + attribute.second + "\"";
  return text + "/></" + name + ">";
}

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
    writeData("game/interceptors.xml",
              "<doc><worlds><world world_number=\"7\">" + types + "</world></worlds></doc>");
    startTowers(towerstest::towersFile(), "", controlTrees());
    unlockAll();
    m_state->setMoney(100000);
    m_interceptors = new cInterceptorsManager();
  }
  void TearDown() override {
    delete m_interceptors;
    m_interceptors = nullptr;
    TowersFixture::TearDown();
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

  cInterceptorsManager* m_interceptors = nullptr;
};

}  // namespace interceptortest
