// The panel of a tower the player clicked, driven by clicks at 1024 x 768:
// each of its buttons moves money, stars and the money spent by exactly the
// amount it showed and by nothing else, and does what it says to the tower.
// A tower that fell unselected is found again by a click on its place, the
// way a player does it through the window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Battle/hud/cTowerInfo.h"
#include "BattleInPlay.h"
#include "Engine/iGraphics.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cSupplyButtonWithCounter.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"
#include "Widgets/cUpgradeButton.h"

namespace {

using namespace battle_in_play;

// What the tower went through before the player clicked it.
enum class TowerBefore {
  ReadyToUpgrade,     // experience full, the next level bought in the shop
  ReadyButPoor,       // the same with 10 money left
  ReadyAtTopOfNode,   // the same at the node's last level, both branches bought
  HalfHealth,         // shot at
  HalfHealthAndPoor,  // shot at, 5 money left
  Destroyed,          // selected, then destroyed; a resurrection in stock
  DestroyedNoSupply,  // the same without any
};

// Which of the amounts the panel showed changes the money.
enum class Money { Unchanged, MinusUpgradePrice, MinusRepairCost, MinusAll, PlusSellPrice };

struct PanelCase {
  const char* name;
  TowerBefore before;
  // The panel's button: "upgrade_3", "upgrade_5", "repair", "sell", "respawn".
  const char* button;
  // The button clicked on the question it opens, if any.
  const char* answer;
  Money money;
  bool spentMoves;  // the money spent moves with the money paid
  int resurrectionsUsed;
};

void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.name; }

class TowerPanelInBattle : public BattleInPlay, public ::testing::WithParamInterface<PanelCase> {
 protected:
  static guiButton* panelButton(const std::string& name) {
    cTowerInfo* panel = game()->getTowerInfo();
    if (name == "upgrade_3") return panel->getUpgradeButton(3, 0);
    if (name == "upgrade_5") return panel->getUpgradeButton(5, 0);
    if (name == "repair") return panel->getRepairButton();
    if (name == "sell") return panel->getSellButton();
    if (name == "respawn") return panel->getRespawnButton();
    return nullptr;
  }
};

TEST_P(TowerPanelInBattle, EachButtonMovesExactlyItsAmount) {
  const PanelCase& c = GetParam();
  cGameState* s = state();
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  cTowerBase* tower = towers()->getTowers().front();
  const Engine::cVector2 place = tower->getPosition();
  cNode* root = tower->getNode();
  ASSERT_NE(root, nullptr);

  switch (c.before) {
    case TowerBefore::ReadyToUpgrade:
    case TowerBefore::ReadyButPoor:
      unlockFirstTree(0);
      tower->fillExperience();
      if (c.before == TowerBefore::ReadyButPoor) s->setMoney(10);
      break;
    case TowerBefore::ReadyAtTopOfNode:
      unlockFirstTree(3);
      tower->setLevel(2);
      tower->fillExperience();
      break;
    case TowerBefore::HalfHealth:
    case TowerBefore::HalfHealthAndPoor:
      tower->takeDamage(root->getHealth(0) / 2, place, 0);
      if (c.before == TowerBefore::HalfHealthAndPoor) s->setMoney(5);
      break;
    case TowerBefore::Destroyed:
    case TowerBefore::DestroyedNoSupply:
      if (c.before == TowerBefore::Destroyed) s->setIntValue("ressurections", 1);
      break;
  }
  clickTower(tower);
  ASSERT_EQ(towers()->getSelectedTower(), tower);
  if (c.before == TowerBefore::Destroyed || c.before == TowerBefore::DestroyedNoSupply) {
    tower->takeDamage(root->getHealth(0) + 1, place, 0);
    m_game->step(3);
    ASSERT_TRUE(towers()->isDeadTower(tower));
  }
  m_game->step(2);
  guiButton* button = panelButton(c.button);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible()) << c.button;
  // The amount the player reads under the button.
  const int shown =
      c.money == Money::Unchanged ? 0 : static_cast<cPriceButton*>(button)->getPrice();
  const int money = s->getMoney(), spent = s->m_moneySpent, stars = s->getStars();
  const int resurrections = s->getIntValue("ressurections", -1);
  const int healthBefore = tower->getHealthPercent();
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_panel_" + std::string(c.name) + ".png");

  ASSERT_TRUE(clickButton(button));
  if (c.answer) {
    ASSERT_NE(question(), nullptr);
    ASSERT_TRUE(answer("game/confirmation_sell.xml", c.answer));
  }
  m_game->step(3);

  int paid = 0;
  switch (c.money) {
    case Money::Unchanged:
      break;
    case Money::MinusUpgradePrice:
    case Money::MinusRepairCost:
      paid = shown;
      break;
    case Money::MinusAll:
      paid = money;
      break;
    case Money::PlusSellPrice:
      paid = -shown;
      break;
  }
  if (c.money != Money::Unchanged) {
    EXPECT_GT(shown, 0);
  }
  // Short of money: the repair spends what there is.
  if (c.money == Money::MinusAll) {
    EXPECT_GT(shown, money);
  }
  EXPECT_EQ(s->getMoney(), money - paid);
  EXPECT_EQ(s->m_moneySpent, spent + (c.spentMoves ? paid : 0));
  EXPECT_EQ(s->getStars(), stars);
  EXPECT_EQ(s->getIntValue("ressurections", -1), resurrections - c.resurrectionsUsed);
  EXPECT_EQ(question(), nullptr);

  // What the button did to the tower.
  const std::string name = c.name;
  const auto& standing = towers()->getTowers();
  if (name == "upgrade") {
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing.front(), tower);
    EXPECT_EQ(tower->getLevel(), 1u);
  } else if (name == "upgrade_unaffordable") {
    // The button shows its price greyed and takes no click.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(tower->getLevel(), 0u);
  } else if (name == "upgrade_into_branch_1") {
    ASSERT_EQ(standing.size(), 1u);
    cTowerBase* next = standing.front();
    EXPECT_EQ(next->getNode(), root->getChild(1));
    EXPECT_EQ(next->getLevel(), 0u);
    EXPECT_EQ(next->getPosition().x, place.x);
    EXPECT_EQ(next->getPosition().y, place.y);
    EXPECT_EQ(next->getHealthPercent(), 100);
  } else if (name == "repair") {
    EXPECT_EQ(tower->getHealthPercent(), 100);
  } else if (name == "repair_short_of_money") {
    EXPECT_GT(tower->getHealthPercent(), healthBefore);
    EXPECT_LT(tower->getHealthPercent(), 100);
  } else if (name == "sell") {
    EXPECT_TRUE(standing.empty());
    EXPECT_TRUE(towers()->getDeadTowers().empty());
    EXPECT_EQ(game()->getTowerInfo()->getTower(), nullptr) << "the panel let go of it";
  } else if (name == "sell_declined") {
    EXPECT_EQ(standing.size(), 1u);
  } else if (name == "respawn") {
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(tower->getHealthPercent(), 100);
    EXPECT_TRUE(towers()->getDeadTowers().empty());
  } else if (name == "respawn_without_supply") {
    // The button looked spent; its press says so beside it and leads
    // nowhere: the shop makes no resurrections, its supplies page would
    // be empty.
    auto* respawn = static_cast<cSupplyButtonWithCounter*>(button);
    EXPECT_TRUE(respawn->isSpent());
    EXPECT_TRUE(towers()->isDeadTower(tower));
    EXPECT_TRUE(game()->getTowerInfo()->isNoneLeftShown()) << "no words beside the button";
    EXPECT_FALSE(running(App::kShop, 120)) << "the press left the battle";
    EXPECT_STRNE(s->getStringValue("shop_last_opened_page", ""), "supplies");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TowerPanelInBattle,
    ::testing::Values(PanelCase{"upgrade", TowerBefore::ReadyToUpgrade, "upgrade_3", nullptr,
                                Money::MinusUpgradePrice, true, 0},
                      PanelCase{"upgrade_unaffordable", TowerBefore::ReadyButPoor, "upgrade_3",
                                nullptr, Money::Unchanged, false, 0},
                      PanelCase{"upgrade_into_branch_1", TowerBefore::ReadyAtTopOfNode, "upgrade_5",
                                nullptr, Money::MinusUpgradePrice, true, 0},
                      PanelCase{"repair", TowerBefore::HalfHealth, "repair", nullptr,
                                Money::MinusRepairCost, true, 0},
                      PanelCase{"repair_short_of_money", TowerBefore::HalfHealthAndPoor, "repair",
                                nullptr, Money::MinusAll, true, 0},
                      PanelCase{"sell", TowerBefore::HalfHealth, "sell", "btnleft",
                                Money::PlusSellPrice, false, 0},
                      PanelCase{"sell_declined", TowerBefore::HalfHealth, "sell", "btnright",
                                Money::Unchanged, false, 0},
                      PanelCase{"respawn", TowerBefore::Destroyed, "respawn", nullptr,
                                Money::Unchanged, false, 1},
                      PanelCase{"respawn_without_supply", TowerBefore::DestroyedNoSupply, "respawn",
                                nullptr, Money::Unchanged, false, 0}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

}  // namespace

// The mouse through the window ----------------------------------------------

namespace fallen_tower_respawn {
namespace {

using test::Screen;

// The third mission of the first world, the first whose briefing grants a
// resurrection.
constexpr int kMission = 2;

cGame& game() { return *getGame(); }
cTowersManager& towers() { return *getGame()->getTowersManager(); }
Engine::cVector2 onScreen(Engine::cVector2 world) {
  game().getPanZoom()->worldToScreen(world);
  return world;
}

// A tower that falls while nobody looks at it, raised again with a
// resurrection in stock, and fallen again with none left, all with the mouse a desktop drives (SDL
// events on the game window) in a 1024 x 768 window and in fullscreen on a 16:10 and a 16:9
// desktop: a click where it stood opens its panel with the respawn button and the count; the button
// raises it at full health and uses one. With none left the button looks spent and its press says
// so beside it.
class FallenTowerRespawn : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    if (GetParam().fullscreen) options.desktop = {GetParam().width, GetParam().height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, kMission));
    test::GameDriver::endLessonsBut();
    if (GetParam().fullscreen) {
      m_game->altEnter();
      m_game->step(3);
      ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
    }
  }

  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/fallen_tower_" + name + "_" +
                           GetParam().name + ".png");
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(FallenTowerRespawn, AClickWhereItStoodOffersTheRespawnButtonThatRaisesIt) {
  cGameState& state = *cGameState::getInstance();
  state.setIntValue("ressurections", 1);

  // A gun from the bar's first slot onto the first free cell.
  std::vector<Engine::cVector2> cells;
  game().getWorld()->collectCellCenters(1, cells);
  ASSERT_FALSE(cells.empty());
  const Engine::cVector2 cell = onScreen(cells.front());
  Engine::cVector2 slot;
  game().getTowersBar()->getSlotButtonPosition(0, &slot);
  const auto [x, y] = m_game->windowCarry(slot.x, slot.y, cell.x, cell.y);
  m_game->windowRelease(x, y);
  m_game->step(3);
  ASSERT_EQ(towers().getTowers().size(), 1u) << "the gun was not built";
  cTowerBase* gun = towers().getTowers().front();

  // It falls while the player looks elsewhere: nothing selected, the battle
  // paused right after.
  ASSERT_EQ(towers().getSelectedTower(), nullptr);
  gun->takeDamage(gun->getNode()->getHealth(0) + 1, gun->getPosition(), 0);
  m_game->step(3);
  ASSERT_TRUE(towers().isDeadTower(gun));
  game().setPause(true);
  m_game->step(2);
  cSupplyButtonWithCounter* respawn = game().getTowerInfo()->getRespawnButton();
  ASSERT_NE(respawn, nullptr);
  EXPECT_FALSE(respawn->isVisible());

  // A click where it stood: its panel with the respawn button and the count.
  const Engine::cVector2 place = onScreen(gun->getPosition());
  m_game->windowClickInPicture(place.x, place.y);
  m_game->step(2);
  EXPECT_EQ(towers().getSelectedTower(), gun) << "a click on the fallen tower's place";
  ASSERT_TRUE(respawn->isVisible()) << "no respawn button for the fallen tower";
  ASSERT_NE(respawn->getCounterText(), nullptr);
  EXPECT_EQ(respawn->getCounterText()->getText(), L"1 left");
  shoot("panel");

  const cRect button = ToolTipTarget::screenRectOf(respawn);
  m_game->windowClickInPicture(button.getCenter().x, button.getCenter().y);
  m_game->step(3);
  EXPECT_FALSE(towers().isDeadTower(gun)) << "the respawn button did not raise the tower";
  ASSERT_EQ(towers().getTowers().size(), 1u);
  EXPECT_EQ(towers().getTowers().front(), gun);
  EXPECT_EQ(gun->getHealthPercent(), 100);
  EXPECT_EQ(state.getIntValue("ressurections", -1), 0);
  shoot("raised");

  // It falls again with none left: the button shows it is spent, and a
  // press says so in words beside it, in the battle.
  gun->takeDamage(gun->getNode()->getHealth(0) + 1, gun->getPosition(), 0);
  m_game->step(3);
  ASSERT_TRUE(towers().isDeadTower(gun));
  m_game->windowClickInPicture(place.x, place.y);
  m_game->step(2);
  ASSERT_TRUE(respawn->isVisible());
  EXPECT_EQ(respawn->getCounterText()->getText(), L"0 left");
  EXPECT_TRUE(respawn->isSpent());
  EXPECT_EQ(respawn->getCurrentVisual(), respawn->getDisabledVisual()) << "it looks as with one";
  shoot("spent");
  const cRect spent = ToolTipTarget::screenRectOf(respawn);
  m_game->windowClickInPicture(spent.getCenter().x, spent.getCenter().y);
  m_game->step(3);
  EXPECT_TRUE(towers().isDeadTower(gun));
  EXPECT_EQ(m_game->mode(), App::kBattle) << "the press left the battle";
  cTowerInfo& panel = *game().getTowerInfo();
  ASSERT_TRUE(panel.isNoneLeftShown()) << "no words say that none is left";
  const cRect note = panel.getNoneLeftNote()->getScreenRect();
  EXPECT_FALSE(note.intersects(spent)) << "the words cover the button";
  cRect near = spent;
  near.left -= 48.0f, near.top -= 48.0f, near.right += 48.0f, near.bottom += 48.0f;
  EXPECT_TRUE(note.intersects(near)) << "the words stand away from the button";
  const float width = float(gfxRenderer::screenWidth()),
              height = float(gfxRenderer::screenHeight());
  EXPECT_TRUE(note.left >= 0.0f && note.top >= 0.0f && note.right <= width && note.bottom <= height)
      << "the words leave the screen";
  // The words the balloon draws (its first variant set, as it draws).
  const cToolTipBack& balloon = *panel.getNoneLeftNote();
  std::uint32_t drawn = 0;
  for (const std::uint32_t bit :
       {cToolTipBack::kUp, cToolTipBack::kDown, cToolTipBack::kLeft, cToolTipBack::kRight})
    if (!drawn && (balloon.getFlags() & bit)) drawn = bit;
  const gfxFont* words = balloon.getVariant(drawn).text.get();
  ASSERT_NE(words, nullptr);
  EXPECT_NE(words->getText().find(L"left"), std::wstring::npos)
      << "the balloon says nothing readable";
  shoot("none_left");
  // The words go after a while; the raise played its own sound, and
  // nothing of ours was missing on the way.
  m_game->step(240);
  EXPECT_FALSE(panel.isNoneLeftShown());
  EXPECT_FALSE(m_game->logContains("not found")) << "a sound or picture of ours is missing";
  EXPECT_FALSE(m_game->logContains("Unknown page type")) << "the shop was asked for a page";
}

INSTANTIATE_TEST_SUITE_P(Screens, FallenTowerRespawn,
                         ::testing::Values(Screen{"window_1024x768", 1024, 768, false},
                                           Screen{"fullscreen_1280x800", 1280, 800, true},
                                           Screen{"fullscreen_1920x1080", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fallen_tower_respawn
