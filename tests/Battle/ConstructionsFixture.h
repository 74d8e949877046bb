// Engineering constructions over a real enemy side: the enemy fixture's
// world with straight paths (y = 100 and y = 400, samples about one unit
// apart), real tanks and soldiers, the constructions manager they reach, and
// a towers manager whose engineers the constructions name by tower id.
// Definitions come from a real XML file.
#pragma once

#include <memory>
#include <string>

#include "enemies/EnemyFixture.h"
#include "towers/TowersFixture.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cEngineer.h"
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
    // The towers fixture's trees and towers, the gun tree's root an engineer.
    std::string towers = towerstest::towersFile();
    const std::string plain = "<gun self_radius=\"15\">";
    towers.replace(towers.find(plain), plain.size(),
                   "<gun self_radius=\"15\" tag=\"engineer\" type=\"hedgehog\">");
    writeData("game/towers_hierarchy.xml", towerstest::hierarchy());
    writeData("game/towers.xml", towers);
    startBattle(7, extraPaths);
    loadTowersHierarchy();
    m_towers = new cTowersManager(nullptr, nullptr);
    m_constructions = new cConstructionsManager();
    m_doc.adopt(m_resources->getXML("game/constructions.xml"));
  }
  void TearDown() override {
    delete cEnemyManager::getInstance();
    delete m_constructions;
    m_constructions = nullptr;
    delete m_towers;
    m_towers = nullptr;
    unloadTowersHierarchy();
    m_doc.reset();
    EnemyFixture::TearDown();
  }
  // A real engineer tower listed by the towers manager (a tower let go of
  // where no hero slot is takes its place on the field back).
  cEngineer* addEngineer() {
    cTowerBase* tower =
        m_towers->startFloatingTower(0, cTowersManager::kPickedUp, towerstest::kWorld);
    if (!tower) return nullptr;
    const int id = tower->getTargetId();
    m_towers->releaseFloatingTower(Engine::cVector2(), Engine::cVector2());
    return dynamic_cast<cEngineer*>(m_towers->findTowerById(id));
  }
  // The player sells the tower: it is deleted and its id forgotten.
  void sell(cTowerBase* tower) {
    m_towers->selectTower(tower);
    m_towers->sellTower();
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
  cTowersManager* m_towers = nullptr;
  Engine::cResourceHandle<Engine::cXML> m_doc;
};

}  // namespace constructiontest
