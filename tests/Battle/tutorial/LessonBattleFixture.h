// The battle's lessons over a real loaded battle: the towers fixture's world,
// tower trees, towers and bullets files, a towers bar of that world (four
// tower slots and a hero deck of two slots), the bundled battle buttons and tower
// panel, and the battle screen (cGame) loaded over them, which makes the
// towers, enemy and bullets managers, the bar and the panel. The lessons find
// the battle the way they do in the game; the application's one answer
// (whether it shows the battle) is the test's.
#pragma once

#include <memory>
#include <string>

#include "../towers/TowersFixture.h"
#include "Battle/cGame.h"
#include "Battle/tutorial/BattleTutorials.h"
#include "Battle/tutorial/TutorialAppLink.h"
#include "Battle/hud/cTowerInfo.h"
#include "Progress/cTutorialManager.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Widgets/cGlowCheckBox.h"

namespace lessontest {

using towerstest::kWorld;

// A slot button of the bar: 40 x 40, at `pos` from the anchor's corner.
inline std::string barButton(const std::string& pos, int anchor) {
  const std::string at =
      "rect=\"0,0,40,40\" position=\"" + pos + "\" anchor=\"" + std::to_string(anchor) + "\"";
  return "<button><out texture=\"gui/button_out.png\" " + at +
         "/><pressed texture=\"gui/button_pressed.png\" " + at +
         "/></button><price font=\"fonts/main.font\" texture=\"fonts/main.png\"/>";
}

// The bar of world 7: the tower slots anchored bottom-right, 50 apart; the
// hero deck bottom-left, of two slots, `heroSlots` of them in use (none
// bought), 60 apart, slot k with its top-left corner at (60 (k - 1), 718).
inline std::string barLayout(int heroSlots = 2) {
  std::string slots;
  for (int i = 0; i < 4; ++i)
    slots += "<slot>" + barButton(std::to_string(-(10 + 50 * i)) + ",50", 2) + "</slot>";
  return "<towers_bar hide_delta=\"100\">"
         "<vertical_horizontal_drag_and_drop_base sector_start=\"45\" sector_end=\"135\""
         " distance_to_change_list_state=\"4\"/>"
         "<left_slots_moving anchor=\"3\" start=\"0,0\" target=\"0,0\" speed=\"900,0\"/>"
         "<right_slots_moving anchor=\"2\" start=\"0,0\" target=\"200,0\" speed=\"-900,0\""
         " inverse=\"1\"/><tip hide_length=\"10\"/><worlds>"
         // An empty deck slot's record names world 0.
         "<world world_number=\"0\"><slots/></world><world world_number=\"7\">"
         "<hero start_pos=\"-60,50\" icons_delta=\"60,0\" anchor=\"3\""
         " rank_delta=\"2,-2\" rank_icon_delta=\"10,60\">"
         "<slot texture=\"gui/button_out.png\" rect=\"0,0,40,40\"/>"
         "<slots_settings slots_total=\"2\" slots_in_use=\"" +
         std::to_string(heroSlots) + "\"/></hero><slots>" + slots +
         "</slots></world></worlds></towers_bar>";
}

class LessonBattleFixture : public battletest::BattleFixture {
 protected:
  // Writes the data (a mask given replaces the fixture's), loads the battle
  // of world 7's first mission and registers the lessons. The battle starts
  // paused with money 1000 and 50 stars; every tree level is open.
  void startGame(const std::string& mask = "", int heroSlots = 2) {
    for (const char* name :
         {"atlases/ui.png", "atlases/icons.png", "atlases/hud.png", "game/towerinfo.xml"})
      copyBundled(name);
    writeTowersData();
    if (!mask.empty()) writeData("game/m.mask", mask);
    writeData(cTowersBarV1::kLayoutPath, barLayout(heroSlots));
    // The battle's own buttons of the bundled layout, with the rates above.
    writeData("game/game.xml", test::readFile(test::sourceDir() + "/data/game/game.xml"));
    ASSERT_TRUE(startBattle());
    // The battle makes its own constructions manager and wave spawner.
    delete m_spawner;
    delete m_constructions;
    m_spawner = nullptr;
    m_constructions = nullptr;
    m_state->m_currentWorld = 0;
    m_state->m_currentMission = 0;
    loadTowersHierarchy();
    unlockAll();
    Engine::seedRandom(11);
    m_game = std::make_unique<cGame>();
    ASSERT_TRUE(m_game->load());
    ASSERT_EQ(getGame(), m_game.get());
    m_state->setMoney(1000);
    m_state->setStars(50);
    // The lessons are made from now on (none started with the battle).
    registerBattleTutorials();
    tutorialAppLink().inBattleMode = [this] { return m_inBattleMode; };
  }
  void TearDown() override {
    tutorialAppLink() = TutorialAppLink{};
    clearTutorialStepMakers();
    m_game.reset();
    cEnemyManager::releaseEnemyUnitTypes();
    cEnemyManager::resetWorldUnitsPaths();
    unloadTowersHierarchy();
    BattleFixture::TearDown();
  }

  cNode* root(int type) { return towerstest::treeRoot(type); }
  // Unlocks every level of every node of the trees.
  void unlockAll() { towerstest::unlockAllTrees(); }

  cGame& game() { return *m_game; }
  cTowersManager& towers() { return *m_game->getTowersManager(); }
  cTowersBarV1& bar() { return *m_game->getTowersBar(); }
  cTowerInfo* panel() { return m_game->getTowerInfo(); }
  cWorld& world() { return *m_game->getWorld(); }
  cTutorialManager& tutorials() { return *getTutorialManager(); }
  // The battle's pause or speed-up box glows.
  bool boxGlows(int id) {
    auto* box = dynamic_cast<cGlowCheckBox*>(m_game->getGui()->getObject(id));
    return box && box->getWidgetGlow() && box->getWidgetGlow()->isEnabled();
  }

  // Cells of 40 units from (-8, -16): cell (c, r) has its centre at
  // (12 + 40c, 4 + 40r).
  static Engine::cVector2 cell(int c, int r) {
    return Engine::cVector2(12.0f + 40 * c, 4.0f + 40 * r);
  }
  // A tower dragged from the bar and released at the point.
  cTowerBase* build(int type, Engine::cVector2 at) {
    cTowerBase* tower = towers().startFloatingTower(type, cTowersManager::kFromTowerSlot, kWorld);
    if (!tower) return nullptr;
    tower->setPosition(at);
    const int id = tower->getTargetId();
    towers().releaseFloatingTower(at, at);
    return towers().findTowerById(id);
  }

  std::unique_ptr<cGame> m_game;
  bool m_inBattleMode = true;

 private:
  // The towers fixture's world 7: one straight path, large cells everywhere
  // but column 0, its units, trees, towers and bullets.
  void writeTowersData() {
    writeData("game/worlds.xml",
              "<c world_size=\"1024,768\"><cell cell_size=\"40\" rect=\"0,0,42,42\"/><worlds>"
              "<world world_number=\"7\" path=\"game/w1.xml\" units_path=\"game/units_a.xml\">"
              "<title string=\"Test\"/></world></worlds></c>");
    writeData("game/units_a.xml", enemytest::unitsFile(""));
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
    writeData("game/towers_hierarchy.xml", towerstest::hierarchy());
    writeData("game/towers.xml", towerstest::towersFile());
    writeData("game/bullets.xml", towerstest::bulletsFile());
  }
};

}  // namespace lessontest
