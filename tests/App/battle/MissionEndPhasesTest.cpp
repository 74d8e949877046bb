// How a mission ends as a player meets it, on the first map cut down to one
// wave of one soldier: a won mission goes through the hero-tower phase (and
// its question when towers stand) to the mission-over screen; a lost one
// offers the retry, the missions and the next mission.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cStatistic.h"
#include "GameDriver.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Widgets/cAnimatedText.h"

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
  // The towers bar's Done, which leaves the hero-tower phase.
  bool clickDone() { return m_game->clickButton(getGame()->getTowersBar()->getDoneButton()); }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(MissionEndPhases, LeavingTheHeroPhaseWithTowersStandingAsksFirst) {
  cGame* game = getGame();
  // The first tower of the bar onto a free cell left of the river (the
  // dragged tower floats 56 px above the pointer).
  m_game->drag(716, 720, 173, 285 + 56);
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

}  // namespace
}  // namespace mission_end_phases
