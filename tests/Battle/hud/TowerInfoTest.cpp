// The tower panel over real towers, trees and the towers manager: which
// upgrade buttons a tower gets, prices and enabled flags, the respawn switch,
// the screen margins, the range circle's size and colour, and buttons that
// act through the towers manager as a player's clicks do.
#include <gtest/gtest.h>

#include "../DrawnQuads.h"
#include "../towers/TowersFixture.h"
#include "Battle/hud/cHealthBar.h"
#include "Battle/hud/cTowerInfo.h"
#include "Gui/widgets/guiManager.h"
#include "Widgets/cSupplyButtonWithCounter.h"
#include "Widgets/cUpgradeButton.h"

namespace {

// Drives one tower panel by hand against the fixture's battle. A test changes a tower or its tree
// node, passes the tower to the panel with setTower, lets handleButtons or update refresh the
// widgets, and then reads visibility, prices, colours or positions back. The range circle is
// checked through the quads recorded for a single frame. Most tests leave the panel detached from
// the towers manager; the last one attaches it with setHud, so that selection and pointer input
// reach it through the manager.
class TowerInfoTest : public towerstest::TowersFixture {
 protected:
  void SetUp() override {
    // The layout and its pictures have to be on disk before the panel is constructed at the end of
    // SetUp.
    for (const char* name : {"atlases/ui.png", "atlases/icons.png", "atlases/hud.png",
                             "game/towerinfo.xml"})
      copyBundled(name);
    startTowers();
    unlockAll();
    m_info = std::make_unique<cTowerInfo>(m_world.get(), nullptr);
  }
  void TearDown() override {
    // The manager was given plain pointers to the panel and to a health bar local to a test, which
    // is gone by now. They are cleared before the panel is destroyed and before the base class
    // tears down.
    m_towers->setHud(nullptr, nullptr);
    m_info.reset();
    TowersFixture::TearDown();
  }
  // The visible upgrade buttons as "position:variant".
  std::vector<std::string> shownUpgrades() const {
    std::vector<std::string> out;
    // Positions count from 1 and variants from 0, so "3:0" is the first variant at position 3. The
    // fixed loop order lets tests compare the result with a literal list.
    for (int p = 1; p <= cTowerInfo::kPositions; ++p)
      for (int v = 0; v < cTowerInfo::kVariants; ++v)
        if (m_info->getUpgradeButton(p, v)->m_visible)
          out.push_back(std::to_string(p) + ":" + std::to_string(v));
    return out;
  }
  std::vector<battletest::DrawnQuad> drawRange() {
    // Calls recorded earlier are dropped, so the quads returned belong to this frame alone.
    recorder()->clearCalls();
    m_renderer->beginFrame();
    m_info->updateRangeCircle();
    m_renderer->endFrame();
    return battletest::drawnQuads(*recorder());
  }
  // Press and release over the widget, two frames of the towers manager.
  void clickOn(guiObject* widget, Engine::cVector2 offset) {
    const Engine::cVector2 p = widget->getPosition() + widget->getOrigin() + offset;
    // Press and release each get their own frame and manager update; done within one frame, the
    // button would never be seen held down.
    m_pointer->press(int(p.x), int(p.y));
    beginFrame();
    m_towers->update(1.0f / 60.0f);
    m_pointer->release();
    beginFrame();
    m_towers->update(1.0f / 60.0f);
  }

  std::unique_ptr<cTowerInfo> m_info;
};

TEST_F(TowerInfoTest, UpgradeButtonsFollowTheTreeAndTheHeroPath) {
  cTowerBase* tower = build(0, cell(5, 5));
  ASSERT_NE(tower, nullptr);
  cNode* node = tower->getNode();
  // A sublevel of -1 stands for a node not reached, and a heroBranch of -1 for no branch chosen.
  struct Row {
    const char* what;
    int level;
    int reached, reached0, reached1;
    int heroBranch;
    unsigned layout;
  };
  const Row rows[] = {
      {"inside the node, reachable", 1, 2, 3, 3, -1, cTowerInfo::kNextStep},
      {"inside the node, not reached", 1, -1, 3, 3, -1, 0},
      {"top, both children", 2, 3, 3, 3, -1, cTowerInfo::kBothLeft | cTowerInfo::kBothRight},
      {"top, hero path fixes branch 1", 2, 3, 3, 3, 1, cTowerInfo::kNextStep},
      {"top, only child 1", 2, 3, -1, 3, -1, cTowerInfo::kOnlyBranch1},
      {"top, only child 0", 2, 3, 3, -1, -1, cTowerInfo::kOnlyBranch0},
  };
  // The tower and node are shared by the rows, so each pass sets all five inputs again and nothing
  // carries over from the row before.
  for (const Row& row : rows) {
    tower->setLevel(row.level);
    node->setMaxSublevel(row.reached);
    node->getChild(0)->setMaxSublevel(row.reached0);
    node->getChild(1)->setMaxSublevel(row.reached1);
    tower->getHeroProperties().setBranch(0, row.heroBranch);
    m_info->setTower(tower);
    EXPECT_EQ(m_info->getUpgradeLayout(), row.layout) << row.what;
  }
  // The hero tower's single button is priced for its branch.
  node->getChild(1)->setMaxSublevel(3);
  // The last row left the hero branch at -1 and child 1 unreached; both are set again here, while
  // the tower stays at level 2.
  tower->getHeroProperties().setBranch(0, 1);
  m_info->setTower(tower);
  tower->fillExperience();
  m_info->handleButtons();
  EXPECT_EQ(shownUpgrades(), std::vector<std::string>{"3:0"});
  EXPECT_EQ(m_info->getUpgradeButton(3, 0)->getPrice(), tower->getUpgradePrice(1));
}

TEST_F(TowerInfoTest, ATowerNotReadyShowsUpgradesOnlyWhileItsLevelUpWaits) {
  cTowerBase* tower = build(0, cell(5, 5));
  tower->setLevel(2);
  m_info->setTower(tower);
  m_info->handleButtons();
  EXPECT_TRUE(shownUpgrades().empty());
  // Experience is still not filled: the pending flag alone brings out the two branch buttons, at
  // positions 1 and 5.
  tower->setLevelUpToMaxPending(true);
  m_info->handleButtons();
  EXPECT_EQ(shownUpgrades(), (std::vector<std::string>{"1:0", "5:0"}));
  tower->setLevel(1);
  m_info->setTower(tower);
  m_info->handleButtons();
  // Inside the node a waiting level-up uses variant 1 of the middle button; the ordinary upgrade
  // below uses variant 0 of the same position.
  EXPECT_EQ(shownUpgrades(), std::vector<std::string>{"3:1"});
  tower->setLevelUpToMaxPending(false);
  tower->fillExperience();
  m_info->handleButtons();
  EXPECT_EQ(shownUpgrades(), std::vector<std::string>{"3:0"});
  EXPECT_EQ(m_info->getUpgradeButton(3, 0)->getPrice(), tower->getUpgradePrice(-1));
}

TEST_F(TowerInfoTest, RepairNeedsMoneyAndADestroyedTowerOffersRespawn) {
  cTowerBase* tower = build(0, cell(5, 5));
  tower->takeDamage(60.0f, Engine::cVector2(), iTarget::kDirectHit);
  ASSERT_GT(tower->getRepairCost(), 0);
  m_info->setTower(tower);
  // The button is expected to depend on having any money at all, not on the money covering the
  // repair cost.
  for (const int money : {0, 1}) {
    m_state->setMoney(money);
    m_info->handleButtons();
    EXPECT_EQ(m_info->getRepairButton()->m_enabled, money > 0) << money;
  }
  EXPECT_EQ(m_info->getRepairButton()->getPrice(), tower->getRepairCost());
  EXPECT_EQ(m_info->getSellButton()->getPrice(), tower->getSellPrice());
  EXPECT_FALSE(m_info->getRespawnButton()->m_visible);
  tower->setHealth(0.0f);
  // The switch to respawn is expected from update alone, with no handleButtons call after the
  // health drops.
  m_info->update(0.016f);
  EXPECT_TRUE(m_info->getRespawnButton()->m_visible);
  EXPECT_FALSE(m_info->getSellButton()->m_visible);
  EXPECT_FALSE(m_info->getRepairButton()->m_visible);
}

TEST_F(TowerInfoTest, PanelKeepsItsMarginsFromTheScreenEdges) {
  // border_delta 128, 128, 140, 134 on 1024 x 768.
  struct Row {
    Engine::cVector2 tower;
    Engine::cVector2 origin;
  };
  // The first two margins bound x and the last two y: 1024 - 128 = 896 and 768 - 134 = 634 at the
  // far corner, 128 and 140 at the near one. The middle cell lies within the margins and is kept
  // as it is.
  for (const Row& row : {Row{cell(25, 18), Engine::cVector2(896.0f, 634.0f)},
                         Row{cell(1, 0), Engine::cVector2(128.0f, 140.0f)},
                         Row{cell(12, 9), cell(12, 9)}}) {
    cTowerBase* tower = build(0, row.tower);
    ASSERT_NE(tower, nullptr);
    m_info->setTower(tower);
    m_info->handleButtons();
    EXPECT_EQ(m_info->getSellButton()->m_origin, row.origin);
  }
  // Margins wider than the screen: the right and bottom ones win.
  writeData("game/towerinfo.xml", "<t border_delta=\"700,700,500,500\"><gui><btnsell/></gui></t>");
  // A second panel is needed because m_info was built from the bundled layout.
  cTowerInfo wide(m_world.get(), nullptr);
  cTowerBase* tower = build(0, cell(14, 9));
  ASSERT_NE(tower, nullptr);
  wide.setTower(tower);
  wide.handleButtons();
  // 1024 - 700 = 324 and 768 - 500 = 268, although the left and top margins ask for at least 700
  // and 500.
  EXPECT_EQ(wide.getSellButton()->m_origin, Engine::cVector2(324.0f, 268.0f));
}

TEST_F(TowerInfoTest, RangeCircleShowsTheRangeAndWhetherADraggedTowerMayStand) {
  cTowerBase* placed = build(0, cell(5, 5));
  m_info->setTower(placed);
  auto quads = drawRange();
  ASSERT_EQ(quads.size(), 1u);
  // Range 150: the picture's 248-pixel circle drawn 300 wide, centred.
  const float width = quads[0].corner[3].x - quads[0].corner[0].x;
  // The quad is the whole 256-pixel picture, so it is wider than the circle: 256 x 300 / 248 is
  // about 309.7.
  EXPECT_NEAR(width, 256.0f * 300.0f / 248.0f, 0.5f);
  EXPECT_NEAR(quads[0].centreX(), placed->getPosition().x, 0.5f);
  EXPECT_EQ(quads[0].corner[0].color, m_info->getColorGood());
  // With equal colours the checks below could not tell an allowed place from a forbidden one.
  ASSERT_NE(m_info->getColorGood(), m_info->getColorWrong());
  cTowerBase* dragged = m_towers->startFloatingTower(0, cTowersManager::kFromTowerSlot, towerstest::kWorld);
  ASSERT_NE(dragged, nullptr);
  m_info->setTower(dragged);
  struct Row {
    const char* where;
    Engine::cVector2 at;
    bool allowed;
  };
  for (const Row& row : {Row{"a free cell", cell(8, 8), true}, Row{"a taken cell", cell(5, 5), false},
                         Row{"an unbuildable cell", cell(0, 8), false}}) {
    // The panel keeps the same tower; the new position is picked up when drawRange updates the
    // circle.
    dragged->setPosition(row.at);
    quads = drawRange();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].corner[0].color,
              row.allowed ? m_info->getColorGood() : m_info->getColorWrong())
        << row.where;
  }
  // In the management phase it is always the good colour.
  m_state->m_heroManagement = true;
  // The dragged tower still stands on the unbuildable cell of the last row, which has just given
  // the wrong colour, so the flag alone makes the difference.
  EXPECT_EQ(drawRange()[0].corner[0].color, m_info->getColorGood());
}

TEST_F(TowerInfoTest, ButtonsActThroughTheTowersManager) {
  cHealthBar bars;
  m_towers->setHud(m_info.get(), &bars);
  cTowerBase* tower = build(0, cell(12, 9));
  tower->fillExperience();
  // The panel receives the tower from the manager here, without a setTower call in the test.
  m_towers->selectTower(tower);
  EXPECT_EQ(m_info->getTower(), tower);
  m_info->handleButtons();
  cUpgradeButton* upgrade = m_info->getUpgradeButton(3, 0);
  ASSERT_TRUE(upgrade->m_visible);
  // Price and money are read before the click, which changes both the money and the tower.
  const int price = upgrade->getPrice();
  const int money = m_state->getMoney();
  ASSERT_GE(money, price);
  clickOn(upgrade, Engine::cVector2(28, 28));
  EXPECT_EQ(m_state->getMoney(), money - price);
  ASSERT_EQ(m_towers->getTowers().size(), 1u);
  // The tower is fetched from the manager again rather than through the pointer from before the
  // upgrade.
  cTowerBase* upgraded = m_towers->getTowers().front();
  EXPECT_EQ(upgraded->getLevel(), 1u);
  // The sell button asks first, through the battle screen: played with the
  // whole battle in tests/App/battle/TowerPanelInBattleTest.cpp.
}

}  // namespace
