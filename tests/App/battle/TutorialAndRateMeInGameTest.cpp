// The tutorial manager and a rate-me prompt in the running game: the
// application runs the lessons every frame (a finished message lesson is
// gone a frame later and counts as seen), and runs,
// draws and deletes a prompt that some code handed it; the player answers it
// with a click, after which it never shows again. The battle screen is not
// built yet, so the lessons run over the main menu here.
#include <gtest/gtest.h>

#include "../shell/StubScreens.h"
#include "App/ModeMachine.h"
#include "Battle/hud/cRateMe.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "GameDriver.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

namespace {

struct TutorialMenuGame {
  TutorialMenuGame() {
    test::GameDriver::Options options;
    options.factories = test::stubFactories(script);
    script.codes[App::kSplash] = {1};
    game = std::make_unique<test::GameDriver>(std::move(options));
    game->stepUntil(
        [&] { return game->mode() == App::kMainMenu && game->appState() == App::kRunning; }, 300);
  }
  test::StubScript script;
  std::unique_ptr<test::GameDriver> game;
};

TEST(TutorialInGame, TheGameRunsTheLessonsEveryFrame) {
  TutorialMenuGame run;
  ASSERT_EQ(run.game->mode(), App::kMainMenu);
  cTutorialManager* tutorials = getTutorialManager();
  ASSERT_NE(tutorials, nullptr);
  EXPECT_EQ(tutorials->getAvailableMask(), cTutorialManager::kDefaultAvailable);
  cTutorial* step = tutorials->startTutorial(cTutorialManager::kShopTowers);
  ASSERT_NE(step, nullptr);
  run.game->step(3);
  EXPECT_GT(step->getTimeInStage(), 0.0f) << "updated by the frame";
  step->setStage(3);
  run.game->step();
  EXPECT_EQ(tutorials->findTutorial(cTutorialManager::kShopTowers), nullptr);
  EXPECT_TRUE(tutorials->isTutorialShown(cTutorialManager::kShopTowers));
}

TEST(RateMeInGame, APromptHandedToTheGameIsDrawnAnsweredAndNeverShownAgain) {
  TutorialMenuGame run;
  ASSERT_EQ(cRateMe::getInstance(), nullptr) << "the standard start-up makes none";
  new cRateMe();  // registers itself; the game deletes it at shut-down
  cRateMe::getInstance()->showIfDue(2, 0, 0);
  run.game->step(2);
  const auto later = run.game->findWidget(cRateMe::kLayout, "btnright");
  ASSERT_TRUE(later && later->visible);
  EXPECT_EQ(later->text, "Later");
  run.game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/rateme_in_game.png");
  ASSERT_TRUE(run.game->clickWidget(cRateMe::kLayout, "btnright"));
  run.game->step(2);
  EXPECT_FALSE(cRateMe::getInstance()->isShown());
  EXPECT_FALSE(run.game->findWidget(cRateMe::kLayout, "btnright"));
  ASSERT_NE(getEventManager()->findEvent(cRateMe::kEventName), nullptr);
  EXPECT_FALSE(getEventManager()->findEvent(cRateMe::kEventName)->isDone());
  const auto& reports = run.game->reportedEvents();
  int answers = 0;
  for (const test::ReportedEvent& report : reports)
    if (report.name == "tap_ratenow") {
      ++answers;
      ASSERT_EQ(report.pairs.size(), 1u);
      EXPECT_EQ(report.pairs[0].second, "later");
    }
  EXPECT_EQ(answers, 1);
  cRateMe::getInstance()->showIfDue(2, 0, 0);
  run.game->step(2);
  EXPECT_FALSE(cRateMe::getInstance()->isShown()) << "answered once: never again";
  // The driver's shut-down deletes the prompt (the sanitizer sees a leak).
}

}  // namespace
