// Engineering constructions over a real enemy side: the enemy fixture's
// world with straight paths (y = 100 and y = 400, samples about one unit
// apart), real tanks and soldiers, and the constructions manager they reach.
// Definitions come from a real XML file.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "../Enemies/EnemyFixture.h"
#include "Battle/ConstructionsLink.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cHedgehog.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"

namespace constructiontest {

class ConstructionsFixture : public enemytest::EnemyFixture {
 protected:
  // `extraPaths`: more paths of the world file (see startBattle).
  void startConstructions(const std::string& definitions, const std::string& extraUnits = "",
                          const std::string& extraPaths = "") {
    if (!extraUnits.empty()) writeData("game/units_a.xml", enemytest::unitsFile(extraUnits));
    writeData("game/constructions.xml", "<doc>" + definitions + "</doc>");
    startBattle(7, extraPaths);
    m_constructions = new cConstructionsManager();
    m_doc.adopt(m_resources->getXML("game/constructions.xml"));
    ConstructionsLink& link = constructionsLink();
    link.containsTower = [this](int id) { return m_towers.count(id) != 0; };
    link.addExperience = [this](int id, float xp) { m_experience[id] += xp; };
    link.onConstructionRemoved = [this](int id, cEngineeringConstruction*) { ++m_removed[id]; };
  }
  void TearDown() override {
    delete cEnemyManager::getInstance();
    delete m_constructions;
    m_constructions = nullptr;
    m_doc.reset();
    constructionsLink() = ConstructionsLink();
    EnemyFixture::TearDown();
  }
  Engine::iXML* definition(const char* name) {
    Engine::iXML* node = nullptr;
    if (!m_doc.get() || !m_doc.get()->getChild(name, node)) return nullptr;
    return node;
  }
  cHedgehog* placeHedgehog(const char* name, Engine::cVector2 at, int pathId = 1,
                           const sEngineerRef* engineer = nullptr) {
    auto* hedgehog = new cHedgehog(definition(name), at, engineer, m_paths[pathId]);
    m_constructions->addConstruction(hedgehog);
    return hedgehog;
  }
  // One battle step: the enemies, then the constructions.
  void step(float dt = 1.0f / 60.0f) {
    m_manager->update(dt);
    m_constructions->update(dt);
  }
  void steps(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) step();
  }

  cConstructionsManager* m_constructions = nullptr;
  Engine::cResourceHandle<Engine::cXML> m_doc;
  std::set<int> m_towers;
  std::map<int, float> m_experience;
  std::map<int, int> m_removed;
};

}  // namespace constructiontest
