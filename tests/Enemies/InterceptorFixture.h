// Interceptors over the real enemy side: control towers as the interceptors
// see them through their link (id, position, level, upgrade-tree node read
// from XML), "game/interceptors.xml" written for the current world, and the
// interceptors manager.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "Enemies/InterceptorTowersLink.h"
#include "Enemies/cInterceptor.h"
#include "Enemies/cInterceptorsManager.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Progress/WorldsTable.h"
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

class InterceptorFixture : public enemytest::EnemyFixture {
 protected:
  void startInterceptors(const std::string& types) {
    // The file manager sees the files written before it starts. World 1 is
    // the current one; world 2 has no interceptors.
    writeData("game/interceptors.xml",
              "<doc><worlds><world world_number=\"1\">" + types +
                  "</world><world world_number=\"2\"/></worlds></doc>");
    writeData("game/nodes.xml",
              "<n><a tower_name=\"control_a\" planes=\"1 2 3\"/>"
              "<b tower_name=\"control_b\" planes=\"2 2 2\"/>"
              "<none tower_name=\"radar\" planes=\"1 1 1\"/></n>");
    startBattle();
    m_nodesDoc.adopt(m_resources->getXML("game/nodes.xml"));
    for (const char* name : {"a", "b", "none"}) {
      Engine::iXML* node = nullptr;
      m_nodesDoc.get()->getChild(name, node);
      m_nodes[name] = std::make_unique<cNode>(node, nullptr, 0, 1.0f, 1.0f);
    }
    m_interceptors = new cInterceptorsManager();
    interceptorTowersLink().findControlTower = [this](int id, sControlTowerInfo* out) {
      auto it = m_towers.find(id);
      if (it == m_towers.end()) return false;
      *out = it->second;
      return true;
    };
  }
  void TearDown() override {
    delete m_interceptors;
    m_interceptors = nullptr;
    delete cEnemyManager::getInstance();
    interceptorTowersLink() = InterceptorTowersLink();
    m_nodes.clear();
    m_nodesDoc.reset();
    EnemyFixture::TearDown();
  }
  void addTower(int id, Engine::cVector2 position, const char* node = "a", unsigned level = 0) {
    sControlTowerInfo info;
    info.position = position;
    info.level = level;
    info.node = m_nodes[node].get();
    m_towers[id] = info;
  }
  // One battle step: the enemies, then the interceptors.
  void step(float dt = 1.0f / 60.0f) {
    m_manager->update(dt);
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
  std::map<int, sControlTowerInfo> m_towers;
  std::map<std::string, std::unique_ptr<cNode>> m_nodes;
  Engine::cResourceHandle<Engine::cXML> m_nodesDoc;
};

}  // namespace interceptortest
