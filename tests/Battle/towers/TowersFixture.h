// A battle's towers side over real parts: the battle fixture's services and
// game state, a real world file with one straight path and a tower-cell mask
// of large cells, the real tower trees, towers and bullets files (small ones
// of the test), the real enemy manager with the test's unit types, and the
// towers and bullets managers. The random generator is seeded.
#pragma once

#include <memory>
#include <string>

#include "../BattleFixture.h"
#include "../enemies/EnemyFixture.h"
#include "../enemies/InterceptorTypes.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/MathHelpers.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "Battle/towers/cBulletBase.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"

namespace towerstest {

constexpr int kWorld = 7;

// The root of a tree (type 0..3) of the test world.
inline cNode* treeRoot(int type) { return getTowersHierarchy(kWorld)->getRootNode(unsigned(type)); }
// Unlocks every level of every node of the test world's trees.
inline void unlockAllTrees() {
  for (int t = 0; t < 4; ++t) {
    cNode* r = treeRoot(t);
    r->setMaxSublevel(3);
    r->getChild(0)->setMaxSublevel(3);
    r->getChild(1)->setMaxSublevel(3);
  }
}

// One tree per tower type; every node has three sub-levels, the roots two
// branches each.
inline std::string treeNode(const std::string& name, const std::string& extra,
                            const std::string& children = "",
                            const std::string& price = "100 50 60") {
  return "<tower tower_name=\"" + name + "\" icon_name=\"" + name + "\" sub_levels=\"3\" price=\"" +
         price + "\" experience=\"100 200 300\""
         " attack_speed=\"2 2 2\" attack_radius=\"150 150 150\" health=\"200 300 400\"" +
         extra + ">" + children + "</tower>";
}

inline std::string hierarchy() {
  std::string towers;
  for (const char* name : {"gun", "radar", "rocket", "spread"}) {
    const std::string n(name);
    towers += treeNode(n, std::string(n == "radar" ? " planes=\"1 2 3\"" : ""),
                       treeNode(n + "_a", "", "", "200 80 90") +
                           treeNode(n + "_b", "", "", "300 80 90"));
  }
  return "<h><worlds><world world_number=\"7\"><towers sell_coefficient=\"0.5\""
         " repair_coefficient=\"0.4\" hero_tower_price_coefficient=\"1.5\">" +
         towers + "</towers></world></worlds></h>";
}

// Tower elements: a platform sprite, one gun each; the radar sweeps, the
// rocket tower carries a launcher.
inline std::string towersFile(
    const std::string& gunAttributes = "bullet_name=\"shell\" rotation_speed=\"3600\"") {
  const std::string platform = "<platform rect=\"0,0,40,40\"/>";
  auto element = [&](const std::string& name, const std::string& gun) {
    return "<" + name + " self_radius=\"15\">" + platform + "<guns>" + gun + "</guns></" + name +
           ">";
  };
  const std::string gun = "<gun rect=\"0,0,20,8\" " + gunAttributes + "/>";
  const std::string radar = "<gun rect=\"0,0,20,8\" big_sector=\"90\" small_sector=\"30\"/>";
  const std::string rocket =
      "<gun rect=\"0,0,20,8\" type=\"katysha\" bullet_name=\"rocket\" rotation_speed=\"3600\"/>";
  const std::string spread = "<gun rect=\"0,0,20,8\" bullet_name=\"buckshot\" rotation_speed=\"3600\"/>";
  std::string out = "<t><worlds><world world_number=\"7\" tower_max_test_radius=\"35\"><towers>";
  const char* types[4] = {"gun", "radar", "rocket", "spread"};
  const std::string guns[4] = {gun, radar, rocket, spread};
  const char* elements[4] = {"tower_a", "tower_b", "tower_c", "tower_d"};
  for (int t = 0; t < 4; ++t) {
    const std::string n(types[t]);
    out += std::string("<") + elements[t] + ">" + element(n, guns[t]) +
           element(n + "_a", guns[t]) + element(n + "_b", guns[t]) + "</" + elements[t] + ">";
  }
  return out + "</towers></world></worlds></t>";
}

inline std::string bulletsFile() {
  return "<b>"
         "<shell range=\"10 10 10\" power=\"50 50 50\" speed=\"600 600 600\"><bullet/></shell>"
         "<slow_shell range=\"0\" power=\"5\" speed=\"0\"><bullet/></slow_shell>"
         "<rocket range=\"10 10 10\" power=\"40 40 40\" speed=\"100 100 100\"><bullet/></rocket>"
         "<buckshot power=\"10 10 10\" speed=\"500 500 500\" shoot_angle=\"20 20 20\"><shotgun/>"
         "</buckshot>"
         "<rail power=\"30 30 30\" speed=\"900 900 900\" range=\"2 2 2\" piercing=\"0.5 0.5 0.5\">"
         "<piercing/></rail>"
         "<drift power=\"0\" speed=\"1 1 1\"><bullet/></drift>"
         "<enemy_shell range=\"20\" power=\"10\" speed=\"300\"><bullet/></enemy_shell>"
         "<enemy_rail power=\"10\" speed=\"300\"><piercing/></enemy_rail>"
         "</b>";
}

class TowersFixture : public battletest::BattleFixture {
 protected:
  // Cells of 40 units from (-8, -16): cell (c, r) has its centre at
  // (12 + 40c, 4 + 40r). Every cell takes a large platform except column 0.
  void startTowers(const std::string& towers = towersFile(), const std::string& units = "",
                   const std::string& trees = hierarchy()) {
    writeData("game/worlds.xml",
              "<c world_size=\"1024,768\"><cell cell_size=\"40\" rect=\"0,0,42,42\"/><worlds>"
              "<world world_number=\"7\" path=\"game/w1.xml\" units_path=\"game/units_a.xml\">"
              "<title string=\"Test\"/></world></worlds></c>");
    writeData("game/units_a.xml", enemytest::unitsFile(units));
    std::string path = "<path id=\"1\">";
    for (int i = 0; i < 12; ++i)
      path += "<p point=\"" + std::to_string(-100 + 100 * i) + ",404\"/>";
    path += "</path>";
    writeData("game/w1.xml",
              "<w><mission money_start=\"300\" lives=\"12\"><background mask=\"game/m.mask\">"
              "<background rect=\"0,0,1024,768\"/><pathes>" +
                  path + "</pathes></background></mission></w>");
    std::string mask(520, '\2');
    for (int r = 0; r < 20; ++r) mask[std::size_t(r) * 26] = 0;
    writeData("game/m.mask", mask);
    writeData("game/towers_hierarchy.xml", trees);
    writeData("game/towers.xml", towers);
    writeData("game/bullets.xml", bulletsFile());
    // Interceptors for every node of the radar tree (startInterceptors).
    std::string planes;
    for (const char* name : {"radar", "radar_a", "radar_b"})
      planes += interceptortest::controlTowerType(name);
    writeData("game/interceptors.xml",
              "<doc><worlds><world world_number=\"7\">" + planes + "</world></worlds></doc>");
    writeData("game/game.xml", "<game coins_to_stars=\"4\" stars_to_money=\"10\"/>");
    ASSERT_TRUE(startBattle());
    m_state->m_currentWorld = 0;
    m_state->m_lives = 20;
    loadTowersHierarchy();
    m_world = loadLevel();
    m_state->setMoney(1000);
    m_state->setStars(50);
    Engine::seedRandom(11);
    m_enemies = new cEnemyManager();
    m_enemies->setWorld(m_world.get());
    m_bullets = new cBulletsManager();
    m_towers = new cTowersManager(m_world.get(), nullptr);
  }
  // The battle's interceptors manager, after startTowers: the control
  // towers (the radar tree, type 1) fly interceptors.
  void startInterceptors() { m_interceptors = new cInterceptorsManager(); }
  void TearDown() override {
    delete m_interceptors;
    m_interceptors = nullptr;
    delete m_towers;
    delete m_bullets;
    delete m_enemies;
    cEnemyManager::releaseEnemyUnitTypes();
    cEnemyManager::resetWorldUnitsPaths();
    m_world.reset();
    unloadTowersHierarchy();
    BattleFixture::TearDown();
  }

  cNode* root(int type) { return treeRoot(type); }
  // Unlocks every level of every node of the trees.
  void unlockAll() { unlockAllTrees(); }
  static Engine::cVector2 cell(int c, int r) { return Engine::cVector2(12.0f + 40 * c, 4.0f + 40 * r); }
  // A tower dragged from the bar (or a hero slot) and released at the point.
  cTowerBase* build(int type, Engine::cVector2 at, int source = cTowersManager::kFromTowerSlot) {
    cTowerBase* tower = m_towers->startFloatingTower(type, source, kWorld);
    if (!tower) return nullptr;
    tower->setPosition(at);
    const int id = tower->getTargetId();
    m_towers->releaseFloatingTower(at, at);
    return m_towers->findTowerById(id);
  }
  cEnemyBase* spawn(int unitId, float progress = 0.0f) {
    return m_enemies->spawnEnemy(unitId, 0xFFFFFFFFu, 1, progress);
  }
  // Steps of 1/60 s of the managers in the battle's order.
  void run(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) step(1.0f / 60.0f);
  }
  void step(float dt) {
    m_towers->update(dt);
    m_enemies->update(dt);
    m_bullets->update(dt);
  }

  std::unique_ptr<cWorld> m_world;
  cEnemyManager* m_enemies = nullptr;
  cBulletsManager* m_bullets = nullptr;
  cTowersManager* m_towers = nullptr;
  cInterceptorsManager* m_interceptors = nullptr;
};

}  // namespace towerstest
