// The hero deck in the running game: a hero tower in the deck shows in the
// bar's left panel, dragging it onto a free cell builds it at the hero price,
// and leaving or restarting the battle gives it back to its deck slot. The
// management phase shows the buy buttons; a purchase goes through the
// confirmation dialog. At 1280 x 720 both panels keep to their corners.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/towers/cBuyHeroSlotsDlg.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerHeroSlot.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cTowersHierarchy.h"
#include "Widgets/cToolTipBack.h"

namespace {

const char* kSettings1280x720 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
    "  <graphics width=\"1280\" height=\"720\" fullscreen=\"0\"/>\n"
    "  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";

class HeroSlotsInBattle : public ::testing::Test {
 protected:
  void start(test::GameDriver::Options options = {}) {
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    cGameState* state = cGameState::getInstance();
    m_hero = cHeroTowerProperties(0, 120.0f, 0, 1);
    m_hero.m_world = unsigned(getWorldNumber(0));
    state->setSlotHeroTower(1, m_hero);
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    m_game->step(10);
  }
  // Press, a short move up (the bar sees a vertical drag), then on to the
  // point and release there.
  void drag(int fromX, int fromY, int toX, int toY) { m_game->drag(fromX, fromY, toX, toY); }
  std::unique_ptr<test::GameDriver> m_game;
  cHeroTowerProperties m_hero;
};

TEST_F(HeroSlotsInBattle, AHeroTowerBuiltFromItsSlotReturnsWhenTheBattleEnds) {
  start();
  cGame* game = getGame();
  cTowersBarV1* bar = game->getTowersBar();
  ASSERT_NE(bar, nullptr);
  cGameState* state = cGameState::getInstance();
  ASSERT_EQ(bar->getHeroSlots()->usedSlotCount(), 1);
  Engine::cVector2 corner;
  ASSERT_TRUE(bar->getHeroSlotButtonPosition(1, &corner));
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_hero_slot.png");
  // The one hero slot stands in the bottom-left corner, on screen.
  EXPECT_GE(corner.x, 0.0f);
  EXPECT_LT(corner.x, 100.0f);
  EXPECT_GT(corner.y, 600.0f);

  const int price = getTowersHierarchy(m_hero.m_world)->getHeroTowerPrice(0);
  const int money = state->getMoney();
  ASSERT_GE(money, price);
  // A free cell left of the river.
  const int cx = 173, cy = 285;
  drag(int(corner.x) + 36, int(corner.y) + 36, cx, cy);
  cTowersManager* towers = game->getTowersManager();
  ASSERT_EQ(towers->getTowers().size(), 1u);
  EXPECT_EQ(towers->getTowers().front()->getHeroProperties(), m_hero);
  EXPECT_EQ(state->getMoney(), money - price);
  EXPECT_EQ(state->getSlotHeroTower(1)->m_type, -1);
  EXPECT_EQ(bar->getHeroSlots()->usedSlotCount(), 0);

  // Restarting gives the tower back to its slot once, and so does leaving
  // after it was built a second time.
  game->restartMission(true);
  m_game->step(5);
  EXPECT_EQ(*state->getSlotHeroTower(1), m_hero);
  EXPECT_EQ(state->getSlotHeroTowersCount(), 1);
  EXPECT_TRUE(towers->getTowers().empty());
  m_game->step(10);
  ASSERT_TRUE(bar->getHeroSlotButtonPosition(1, &corner));
  drag(int(corner.x) + 36, int(corner.y) + 36, cx, cy);
  ASSERT_EQ(game->getTowersManager()->getTowers().size(), 1u);
  EXPECT_EQ(state->getSlotHeroTower(1)->m_type, -1);
  game->quitToMissionSelection();
  EXPECT_EQ(*state->getSlotHeroTower(1), m_hero);
  EXPECT_EQ(state->getSlotHeroTowersCount(), 1);
}

// Two hero towers of different kinds: each slot shows its own tower and the
// hero price of its kind, and building from a slot charges what it shows.
TEST_F(HeroSlotsInBattle, EachSlotShowsItsOwnTowerAndChargesThePriceItShows) {
  m_game = std::make_unique<test::GameDriver>();
  ASSERT_TRUE(m_game->enterMainMenuWithProfile());
  cGameState* state = cGameState::getInstance();
  const unsigned world = unsigned(getWorldNumber(0));
  cHeroTowerProperties gun(0, 120.0f, 0, 1), cannon(2, 120.0f, 0, 1);
  gun.m_world = cannon.m_world = world;
  state->setSlotHeroTower(1, gun);
  state->setSlotHeroTower(2, cannon);
  ASSERT_TRUE(m_game->enterBattle(0, 0));
  m_game->step(20);
  cTowersBarV1* bar = getGame()->getTowersBar();
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_two_hero_slots.png");

  cTowersHierarchy* trees = getTowersHierarchy(world);
  const test::Screenshot shot = m_game->screenshot();
  std::vector<std::uint32_t> looks[2];
  for (int slot = 1; slot <= 2; ++slot) {
    auto* button =
        dynamic_cast<cTowerHeroSlot*>(bar->getHeroSlots()->getManager()->getObject(slot));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getCurrentPriceButton(), nullptr);
    const int type = slot == 1 ? 0 : 2;
    EXPECT_EQ(button->getCurrentPriceButton()->getPrice(),
              trees->getHeroTowerPrice(unsigned(type)));
    Engine::cVector2 corner;
    ASSERT_TRUE(bar->getHeroSlotButtonPosition(slot, &corner));
    // The slot's face, clear of the panel behind it.
    for (int y = int(corner.y) + 16; y < int(corner.y) + 56; ++y)
      for (int x = int(corner.x) + 16; x < int(corner.x) + 56; ++x)
        looks[slot - 1].push_back(shot.pixels[std::size_t(y) * shot.width + std::size_t(x)]);
  }
  EXPECT_NE(looks[0], looks[1]) << "both slots show the same tower";

  const int price = trees->getHeroTowerPrice(2);
  EXPECT_NE(price, trees->getHeroTowerPrice(0));
  state->setMoney(1000);
  Engine::cVector2 corner;
  ASSERT_TRUE(bar->getHeroSlotButtonPosition(2, &corner));
  // A large cell left of the river (the cannon needs one).
  drag(int(corner.x) + 36, int(corner.y) + 36, 372, 364);
  cTowersManager* towers = getGame()->getTowersManager();
  ASSERT_EQ(towers->getTowers().size(), 1u);
  EXPECT_EQ(towers->getTowers().front()->getType(), 2);
  EXPECT_EQ(state->getMoney(), 1000 - price);
}

TEST_F(HeroSlotsInBattle, TheManagementPhaseOffersTheNextSlotThroughItsDialog) {
  start();
  cTowersBarV1* bar = getGame()->getTowersBar();
  cGameState* state = cGameState::getInstance();
  state->setStars(100);
  bar->setManagementMode(true);
  m_game->step(30);
  cHeroSlots* slots = bar->getHeroSlots();
  ASSERT_EQ(slots->getSlotCount(), 2);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_hero_management.png");
  // The first buy button (id 3) sits one spacing right of slot 2.
  Engine::cVector2 second;
  ASSERT_TRUE(slots->getSlotPosition(2, &second));
  const Engine::cVector2 delta = slots->getIconsDelta();
  m_game->click(int(second.x + delta.x) + 36, int(second.y) + 36);
  m_game->step(5);
  auto caption = m_game->findWidget(cBuyHeroSlotsByStars::kLayoutPath, "caption");
  ASSERT_TRUE(caption && caption->visible);
  // The shop's deck row asks the same price for the same slot.
  EXPECT_NE(caption->text.find("50"), std::string::npos) << caption->text;
  EXPECT_NE(caption->text.find("100"), std::string::npos) << caption->text;
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_hero_buy_dialog.png");
  ASSERT_TRUE(m_game->clickWidget(cBuyHeroSlotsByStars::kLayoutPath, "buy_btn"));
  m_game->step(5);
  EXPECT_EQ(state->getStars(), 50);
  EXPECT_EQ(std::string(state->getStringValue("hero_towers_additional", "")), "1 0 0 0 ");
  EXPECT_EQ(slots->getSlotCount(), 3);

  // The game is killed right after: the profile on disk already holds both
  // the price paid and the slot.
  test::GameDriver::Options again;
  again.userFiles = m_game->userFiles();
  m_game.reset();
  m_game = std::make_unique<test::GameDriver>(std::move(again));
  ASSERT_TRUE(m_game->enterMainMenuWithProfile());
  state = cGameState::getInstance();
  EXPECT_EQ(state->getStars(), 50);
  EXPECT_EQ(std::string(state->getStringValue("hero_towers_additional", "")), "1 0 0 0 ");
}

// Set to 1280 x 720, the game's logical screen is as high as the settings
// and as wide as the window's shape gives: both panels follow it.
TEST_F(HeroSlotsInBattle, At1280x720BothPanelsKeepToTheirCorners) {
  test::GameDriver::Options options;
  options.dataFiles["sys/settings.xml"] = kSettings1280x720;
  start(std::move(options));
  const float w = float(gfxRenderer::screenWidth()), h = float(gfxRenderer::screenHeight());
  EXPECT_EQ(h, 720.0f);
  cTowersBarV1* bar = getGame()->getTowersBar();
  Engine::cVector2 hero, slot;
  ASSERT_TRUE(bar->getHeroSlotButtonPosition(1, &hero));
  // With the hero slot in use the tower panel starts closed: open it.
  bar->rightSlide().moveToTarget();
  m_game->step(30);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_hero_1280x720.png");
  bar->getSlotButtonPosition(0, &slot);
  // The hero slot's corner in the bottom-left corner, 84 above the bottom;
  // the first tower slot's top middle 308 left of the right edge (open panel
  // 368 in, slot 24 left of it, half its 72 width) and 84 above the bottom.
  EXPECT_FLOAT_EQ(hero.x, 8.0f);
  EXPECT_FLOAT_EQ(hero.y, h - 84.0f);
  EXPECT_FLOAT_EQ(slot.x, w - 308.0f);
  EXPECT_FLOAT_EQ(slot.y, h - 84.0f);

  // The battle's own buttons keep to the top-right corner: each one's middle
  // is where a 1024 wide screen has it, counted from the right edge.
  const struct {
    int id;
    float fromRight;
  } corner[] = {
      {cGame::kBackButton, 44.0f}, {cGame::kPauseBox, 108.0f}, {cGame::kSpeedUpBox, 172.0f}};
  for (const auto& button : corner) {
    guiObject* widget = getGame()->getGui()->getObject(button.id);
    ASSERT_NE(widget, nullptr) << button.id;
    EXPECT_TRUE(widget->hitTest(Engine::cVector2(w - button.fromRight, 36.0f))) << button.id;
  }
}

// Resting the pointer on a hero tower of the deck shows its hint over the
// slot, whole on the screen, on the game's screen and on a wide fullscreen
// one (headless: 1920 x 1080, a logical 1365 x 768); the hint goes when the
// pointer leaves or presses.
TEST_F(HeroSlotsInBattle, AHoveredHeroTowerShowsItsHintOnTheScreen) {
  struct Screen {
    const char* name;
    bool wide;
  } screens[] = {{"1024x768", false}, {"wide fullscreen", true}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    test::GameDriver::Options options;
    if (screen.wide) {
      options.headless = true;
      options.dataFiles["sys/settings.xml"] =
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
          "  <graphics width=\"1024\" height=\"768\" fullscreen=\"1\"/>\n"
          "  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
    }
    start(std::move(options));
    cTowersBarV1* bar = getGame()->getTowersBar();
    cToolTipBack* tip = bar->getTip();
    ASSERT_NE(tip, nullptr);
    Engine::cVector2 corner;
    ASSERT_TRUE(bar->getHeroSlotButtonPosition(1, &corner));
    const float scale = Engine::iGraphics::getInstance()->getDisplayScale();
    const auto seen = [&](float x, float y) {
      m_game->movePointer(int(x * scale), int(y * scale));
      m_game->step(3);
    };
    seen(corner.x + 36, corner.y + 36);
    ASSERT_TRUE(tip->m_visible) << "no hint over the hero tower";
    EXPECT_EQ(bar->getTipKey(), L"hud.hero_tip") << "the battle's hint";
    const float width = float(gfxRenderer::screenWidth());
    EXPECT_GE(tip->getPosition().x - 16.0f, 0.0f) << "the hint spills off the left edge";
    EXPECT_LE(tip->getPosition().x + tip->getBodyWidth() + 16.0f, width);
    EXPECT_LT(tip->getPosition().y, corner.y + 36) << "the hint is not over the slot";
    if (!screen.wide) m_game->saveScreenshot(GAME_BINARY_DIR "/battle_hero_hint.png");
    seen(width / 2, 300);
    EXPECT_FALSE(tip->m_visible) << "the hint stays after the pointer left";
    m_game.reset();
  }
}

}  // namespace
