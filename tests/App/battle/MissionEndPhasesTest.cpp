// How a mission ends as a player meets it, on the first map cut down to one
// wave of one soldier: a won mission goes through the hero-tower phase (and
// its question when towers stand) to the mission-over screen; a lost one
// offers the retry, the missions and the next mission.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cStatistic.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Battle/cPanZoom.h"
#include "Battle/hud/cCollectHeroTowers.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerHeroSlot.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cAnimatedText.h"
#include "Widgets/cToolTip.h"

namespace mission_end_phases {
namespace {

constexpr const char* kHeroQuestion = "game/confirmation_hero.xml";
constexpr const char* kMissionOver = "game/mission_over.xml";

// The first mission with one wave of one soldier.
std::string shortWorldFile() {
  return test::withFirstMissionWaves(
      test::bundledFile("game/world_1.xml"),
      "\n<wave><enemies><group enemy_id=\"soldier\" order=\"0\" path_id=\"1\" "
      "start_time=\"1\" count=\"1\" delta_time=\"2\"/></enemies></wave>\n");
}

class MissionEndPhases : public ::testing::Test {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = shortWorldFile();
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    m_game->step(5);
  }
  static cGameState& state() { return *cGameState::getInstance(); }
  bool shown(const char* layout, const char* element) const {
    auto widget = m_game->findWidget(layout, element);
    return widget && widget->visible;
  }
  // Plays the wave out at full speed until the hero-tower phase has begun.
  void winTheWave() {
    cGame* game = getGame();
    game->setPause(false);
    state().m_speedUp = true;
    ASSERT_TRUE(m_game->stepUntil(
        [&] { return game->getState() == cGame::kCollectionWithManagement; }, 3000));
    // The banners come and go before the phase takes the player's input.
    m_game->step(400);
  }
  // The towers bar's Done, which leaves the hero-tower phase; a hint the
  // phase's lesson put up (it holds the frame while it shows) is read and
  // closed first, as a player does.
  bool clickDone() {
    for (int i = 0; i < 3 && cToolTip::getInstance() && cToolTip::getInstance()->isShowing(); ++i) {
      m_game->step(150);
      m_game->click(512, 300);
      m_game->step(5);
    }
    return m_game->clickButton(getGame()->getTowersBar()->getDoneButton());
  }
  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/mission_end_" + name + ".png");
  }
  // The hero-slot lesson once its hand shows the way (its tip read and closed).
  // The battle's earlier hints may still be up; each is read and closed with a
  // click on the field as it comes.
  cTutorialTowersManagement* handShowingTheWay() {
    cTutorialTowersManagement* lesson = nullptr;
    for (int frame = 0; frame < 1500; ++frame) {
      lesson = dynamic_cast<cTutorialTowersManagement*>(
          getTutorialManager()->findTutorial(cTutorialManager::kTowersManagement));
      if (lesson && lesson->hand().m_visible) break;
      lesson = nullptr;
      const cToolTip* tips = cToolTip::getInstance();
      if (tips && tips->isShowing() && tips->getTimeRemaining() <= 0.0f) m_game->click(512, 300);
      m_game->step(1);
    }
    if (!lesson) return nullptr;
    m_game->step(2);
    if (cToolTip::getInstance() && cToolTip::getInstance()->isShowing()) {
      m_game->step(150);
      m_game->click(512, 300);
      m_game->step(5);
    }
    return lesson;
  }
  // A slot button of the bar's hero deck (1-based).
  static cTowerHeroSlot* heroSlot(int slot) {
    return dynamic_cast<cTowerHeroSlot*>(
        getGame()->getTowersBar()->getHeroSlots()->getManager()->getObject(slot));
  }
  // A player's hand: pressed at one point and carried to the other in small
  // steps, a frame each, still pressed at the end.
  void carry(Engine::cVector2 from, Engine::cVector2 to, int steps) {
    m_game->press(int(from.x), int(from.y));
    m_game->step(1);
    for (int i = 1; i <= steps; ++i) {
      const Engine::cVector2 at = from + (to - from) * (float(i) / float(steps));
      m_game->movePointer(int(at.x), int(at.y));
      m_game->step(1);
    }
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(MissionEndPhases, LeavingTheHeroPhaseWithTowersStandingAsksFirst) {
  cGame* game = getGame();
  // The first tower of the bar onto a free cell left of the river.
  m_game->drag(716, 720, 173, 285);
  ASSERT_EQ(game->getTowersManager()->getTowers().size(), 1u);
  guiObject* pocket = game->getStatistic()->getGui()->getObject(cStatistic::kLivesBackdropId);
  ASSERT_NE(pocket, nullptr);
  EXPECT_TRUE(pocket->isVisible()) << "the lives pocket in the battle";
  winTheWave();

  ASSERT_TRUE(clickDone());
  m_game->step(3);
  EXPECT_TRUE(shown(kHeroQuestion, "btnleft")) << "the hero question";
  EXPECT_EQ(game->getState(), cGame::kCollectionWithManagement);
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/mission_end_hero_question.png");

  // Declining goes back to the towers; asking again and confirming ends the
  // phase with the mission-over screen.
  ASSERT_TRUE(m_game->clickWidget(kHeroQuestion, "btnright"));
  m_game->step(3);
  EXPECT_FALSE(shown(kHeroQuestion, "btnleft"));
  EXPECT_TRUE(state().m_heroManagement);
  EXPECT_EQ(game->getState(), cGame::kCollectionWithManagement);
  ASSERT_TRUE(clickDone());
  m_game->step(3);
  ASSERT_TRUE(m_game->clickWidget(kHeroQuestion, "btnleft"));
  m_game->step(3);
  EXPECT_EQ(game->getState(), cGame::kMissionOverDialog);
  EXPECT_TRUE(game->getMissionOver()->isShown());

  // Behind the mission-over screen the counters keep money and wave; the
  // lives go, and their pocket (heart and well) with them.
  cStatistic* counters = game->getStatistic();
  EXPECT_FALSE(counters->getLivesText()->isVisible());
  EXPECT_FALSE(pocket->isVisible()) << "an empty lives box";
  EXPECT_TRUE(counters->getMoneyText()->isVisible());
  EXPECT_TRUE(counters->getGui()->getObject(cStatistic::kBackdropId)->isVisible());
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/mission_end_over_counters.png");
}

TEST_F(MissionEndPhases, AnEmptyFieldEndsTheHeroPhaseWithoutAQuestion) {
  cGame* game = getGame();
  winTheWave();
  ASSERT_TRUE(clickDone());
  m_game->step(3);
  EXPECT_FALSE(shown(kHeroQuestion, "btnleft"));
  EXPECT_EQ(game->getState(), cGame::kMissionOverDialog);
  EXPECT_TRUE(game->getMissionOver()->isShown());
}

// A lost mission still pays the mission's defeat award, opens the next
// mission and offers it beside the retry and the mission selection.
TEST_F(MissionEndPhases, ALostMissionOffersRetryMissionsAndNext) {
  cGame* game = getGame();
  const int stars = state().getStars();
  game->setPause(false);
  state().m_lives = 0;
  ASSERT_TRUE(
      m_game->stepUntil([&] { return game->getState() == cGame::kMissionOverDialog; }, 600));
  m_game->step(400);
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/mission_end_defeat.png");
  EXPECT_EQ(game->getStarsEarned(), 4) << "the fifth value of the mission's award list";
  EXPECT_EQ(state().getStars(), stars + 4);
  for (const char* button : {"btnleft", "btnmissionselector", "btnright"})
    EXPECT_TRUE(shown(kMissionOver, button)) << button;
  EXPECT_EQ(game->getMissionOver()->getLivesLeftToShow(), 0);

  ASSERT_TRUE(m_game->clickWidget(kMissionOver, "btnright"));
  m_game->step(3);
  EXPECT_EQ(state().m_currentMission, 1);
}

// After the first win with a hero tower kept, the next mission (through the
// shop and its briefing) starts with the hero panel out and the towers behind
// their button; building the hero tower brings the towers back into view.
TEST_F(MissionEndPhases, TheTowersBarRestsWhereTheNextMissionPutsIt) {
  cGame* game = getGame();
  cHeroTowerProperties hero(0, 120.0f, 0, 1);
  hero.m_world = unsigned(getWorldNumber(0));
  state().setSlotHeroTower(1, hero);
  // The hero-slot lesson asks for the panels on every frame of the phase.
  m_game->drag(716, 720, 173, 285);
  winTheWave();
  ASSERT_NE(handShowingTheWay(), nullptr);
  m_game->step(30);
  ASSERT_TRUE(clickDone());
  m_game->step(3);
  if (shown(kHeroQuestion, "btnleft")) {
    ASSERT_TRUE(m_game->clickWidget(kHeroQuestion, "btnleft"));
    m_game->step(3);
  }
  ASSERT_EQ(game->getState(), cGame::kMissionOverDialog);
  m_game->step(400);
  ASSERT_TRUE(m_game->clickWidget(kMissionOver, "btnright"));
  ASSERT_TRUE(m_game->stepUntil(
      [&] { return m_game->mode() == App::kShop && m_game->appState() == App::kRunning; }, 600));
  m_game->step(20);
  // The shop's own lesson, read and closed.
  if (m_game->stepUntil([] { return cToolTip::getInstance()->isShowing(); }, 120)) {
    m_game->step(150);
    m_game->click(20, 760);
    m_game->step(3);
  }
  ASSERT_TRUE(m_game->clickWidget("shop_extended/shop_extended_view.xml", "continue"));
  m_game->step(20);
  ASSERT_TRUE(m_game->clickWidget("game/mission_goals_view.xml", "accept"));
  ASSERT_TRUE(m_game->stepUntil(
      [&] { return m_game->mode() == App::kBattle && m_game->appState() == App::kRunning; }, 600));
  m_game->step(30);
  ASSERT_EQ(state().m_currentMission, 1);
  shoot("next_mission_bar");

  cTowersBarV1* bar = game->getTowersBar();
  const float h = float(gfxRenderer::screenHeight()), w = float(gfxRenderer::screenWidth());
  EXPECT_EQ(bar->getState(), cTowersBarV1::kShown);
  EXPECT_FLOAT_EQ(bar->getHideOffset(), 0.0f);
  Engine::cVector2 corner;
  ASSERT_TRUE(bar->getHeroSlotButtonPosition(1, &corner));
  EXPECT_FLOAT_EQ(corner.x, 8.0f) << "the one hero slot in its corner";
  EXPECT_FLOAT_EQ(corner.y, h - 84.0f);
  EXPECT_EQ(bar->rightSlide().m_state, cTowersBarPanelSlide::kClosed);
  EXPECT_FLOAT_EQ(bar->rightSlide().m_position.x, w - 24.0f) << "the towers behind their button";

  // The hero tower onto a free cell of the field: the deck is empty, the
  // towers come back.
  state().setMoney(1000);
  std::vector<Engine::cVector2> cells;
  game->getWorld()->collectCellCenters(1, cells);
  Engine::cVector2 cell(-1.0f, -1.0f);
  for (Engine::cVector2 c : cells) {
    game->getPanZoom()->worldToScreen(c);
    if (c.x > 100.0f && c.x < 900.0f && c.y > 120.0f && c.y < 560.0f) {
      cell = c;
      break;
    }
  }
  ASSERT_GE(cell.x, 0.0f);
  m_game->drag(int(corner.x) + 36, int(corner.y) + 36, int(cell.x), int(cell.y));
  ASSERT_EQ(game->getTowersManager()->getTowers().size(), 1u);
  m_game->step(90);
  shoot("hero_built_bar");
  EXPECT_EQ(bar->getState(), cTowersBarV1::kShown);
  EXPECT_FLOAT_EQ(bar->getHideOffset(), 0.0f);
  EXPECT_EQ(bar->rightSlide().m_state, cTowersBarPanelSlide::kOpen);
  Engine::cVector2 first;
  bar->getSlotButtonPosition(0, &first);
  EXPECT_FLOAT_EQ(first.x, w - 308.0f);
  EXPECT_FLOAT_EQ(first.y, h - 84.0f);
  EXPECT_TRUE(bar->getTowerSlot(0)->hitTest(first + Engine::cVector2(0.0f, 36.0f)));
}

// A new player's first win: while the lesson's hand carries a picture of
// the best tower into the first hero slot, the player presses the field once
// and then carries the tower there. The lesson's own tip has been read
// before the hand sets out: the hero tower goes into the deck (the
// slot shows only what the deck holds), the phase ends without the question,
// and the deck is the same after the game is started again.
TEST_F(MissionEndPhases, AHeroCarriedWhileTheHandShowsTheWayIsKeptInTheDeck) {
  cGame* game = getGame();
  m_game->drag(716, 720, 173, 285);
  cTowersManager* towers = game->getTowersManager();
  ASSERT_EQ(towers->getTowers().size(), 1u);
  winTheWave();
  cTutorialTowersManagement* lesson = handShowingTheWay();
  ASSERT_NE(lesson, nullptr);
  EXPECT_FALSE(cToolTip::getInstance()->isQueued(cTutorialTowersManagement::kTip))
      << "the hand shows the way while its tip still waits to take a press";

  // The hand reaches the slot: the slot shows the lesson's picture while the
  // hand stands over it.
  ASSERT_TRUE(m_game->stepUntil([&] { return lesson->hand().m_phase == cTutorialHand::kRelease; },
                                600));
  ASSERT_NE(heroSlot(1), nullptr);
  EXPECT_NE(heroSlot(1)->getPreviewPriceButton(), nullptr) << "the lesson shows the way";
  // A press on the field takes the pointer from the lesson, and its picture
  // leaves the slot with its hand.
  m_game->press(512, 300);
  m_game->step(1);
  EXPECT_EQ(heroSlot(1)->getPreviewPriceButton(), nullptr)
      << "a tower the deck does not hold shows in the slot";
  m_game->release(512, 300);
  m_game->step(2);
  EXPECT_EQ(heroSlot(1)->getPreviewPriceButton(), nullptr);

  // Back at the tower, the hand sets out again; the player carries the tower
  // while it moves.
  ASSERT_TRUE(
      m_game->stepUntil([&] { return lesson->hand().m_phase == cTutorialHand::kMove; }, 600));
  m_game->step(5);
  ASSERT_EQ(lesson->hand().m_phase, cTutorialHand::kMove);
  cTowerBase* tower = towers->getTowers().front();
  const int type = tower->getType();
  Engine::cVector2 from = tower->getPosition();
  game->getPanZoom()->worldToScreen(from);
  Engine::cVector2 slot;
  ASSERT_TRUE(game->getTowersBar()->getHeroSlotButtonPosition(1, &slot));
  const Engine::cVector2 middle = slot + Engine::cVector2(36.0f, 36.0f);
  carry(from, middle, 60);
  shoot("hero_carried");
  EXPECT_NE(heroSlot(1)->getPreviewPriceButton(), nullptr) << "the slot takes the tower";
  m_game->release(int(middle.x), int(middle.y));
  m_game->step(3);
  shoot("hero_in_slot");
  EXPECT_TRUE(towers->getTowers().empty()) << "the tower left the field for the deck";
  ASSERT_EQ(state().getSlotHeroTower(1)->m_type, type);
  const cHeroTowerProperties hero = *state().getSlotHeroTower(1);
  ASSERT_NE(heroSlot(1), nullptr);
  EXPECT_NE(heroSlot(1)->getCurrentPriceButton(), nullptr);
  EXPECT_EQ(heroSlot(1)->getPreviewPriceButton(), nullptr);

  // Done: nothing stands on the field, so no question.
  m_game->step(30);
  ASSERT_TRUE(clickDone());
  m_game->step(3);
  EXPECT_FALSE(shown(kHeroQuestion, "btnleft"));
  EXPECT_EQ(game->getState(), cGame::kMissionOverDialog);

  test::GameDriver::Options again;
  again.userFiles = m_game->userFiles();
  m_game.reset();
  m_game = std::make_unique<test::GameDriver>(std::move(again));
  ASSERT_TRUE(m_game->enterMainMenuWithProfile());
  EXPECT_EQ(*cGameState::getInstance()->getSlotHeroTower(1), hero) << "the deck after a restart";
}

}  // namespace
}  // namespace mission_end_phases
