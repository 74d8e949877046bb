// The exit question, played through the whole game: the close box and the
// back key in the main menu open it once, its left button quits, its right
// button or the back key go on, and the bundled layout reads at 1024 x 768.
#include <gtest/gtest.h>

#include "App/ModeMachine.h"
#include "GameDriver.h"
#include "Gui/widgets/guiManager.h"
#include "StubScreens.h"

namespace {

using test::GameDriver;

constexpr const char* kLayout = "mainmenu/confirmation_exit.xml";

// Live widgets made from the question's quit button: one per open question.
int openQuestions() {
  int count = 0;
  for (guiManager* manager : guiManager::getLiveManagers())
    for (guiObject* object : manager->getObjects())
      count += object->m_layoutFile == kLayout && object->m_layoutElement == "btnleft";
  return count;
}

class ExitQuestion : public ::testing::Test {
 protected:
  // The game in its running main menu (stand-in screens).
  void SetUp() override {
    GameDriver::Options options;
    options.factories = test::stubFactories(m_script);
    options.programFiles = {{"play.url", "https://example.org/news\n"}};
    m_game = std::make_unique<GameDriver>(std::move(options));
    m_script.codes[App::kSplash] = {1};
    ASSERT_TRUE(m_game->stepUntil(
        [&] { return m_game->mode() == App::kMainMenu && m_game->appState() == App::kRunning; },
        200));
  }
  void openByCloseBox() {
    m_game->closeWindow();
    m_game->step();
    ASSERT_EQ(openQuestions(), 1);
  }

  test::StubScript m_script;
  std::unique_ptr<GameDriver> m_game;
};

TEST_F(ExitQuestion, ClosingTheWindowTwiceOpensOneQuestion) {
  m_game->closeWindow();
  m_game->closeWindow();
  m_game->step();
  m_game->closeWindow();
  m_game->step();
  EXPECT_EQ(openQuestions(), 1);
  EXPECT_TRUE(App::isExitQuestionOpen());
  EXPECT_FALSE(m_game->hasQuit());
}

TEST_F(ExitQuestion, TheLeftButtonQuitsAfterOpeningTheWebPage) {
  openByCloseBox();
  ASSERT_TRUE(m_game->clickWidget(kLayout, "btnleft"));
  m_game->step();
  EXPECT_TRUE(m_game->hasQuit());
  EXPECT_EQ(m_game->openedAddresses(), std::vector<std::string>{"https://example.org/news"});
}

TEST_F(ExitQuestion, TheRightButtonOrTheBackKeyGoOnAndTheGameRunsAgain) {
  const std::vector<std::function<void()>> dismissals = {
      [&] { ASSERT_TRUE(m_game->clickWidget(kLayout, "btnright")); },
      [&] { m_game->character(27); },
      [&] { m_game->character(14); },
  };
  for (std::size_t i = 0; i < dismissals.size(); ++i) {
    SCOPED_TRACE(i);
    openByCloseBox();
    m_script.updateTimes.clear();
    m_game->step(2);
    EXPECT_TRUE(m_script.updateTimes.empty()) << "the menu runs while the question is open";
    dismissals[i]();
    m_game->step(2);
    EXPECT_EQ(openQuestions(), 0);
    EXPECT_FALSE(m_game->findWidget(kLayout, "btnleft"));
    EXPECT_FALSE(m_game->clickWidget(kLayout, "btnleft")) << "no question, no click";
    EXPECT_FALSE(m_game->hasQuit());
    EXPECT_TRUE(m_game->openedAddresses().empty());
    EXPECT_EQ(m_game->mode(), App::kMainMenu);
    EXPECT_FALSE(m_script.updateTimes.empty()) << "the menu runs again";
  }
}

TEST_F(ExitQuestion, BackInTheMainMenuAsksAndTheSameKeyPressDoesNotAnswer) {
  m_game->character(27);
  m_game->step(3);
  ASSERT_EQ(openQuestions(), 1) << "one Escape opens the question and leaves it open";
  m_game->character(27);
  m_game->step();
  EXPECT_EQ(openQuestions(), 0);
  EXPECT_FALSE(m_game->hasQuit());
}

TEST_F(ExitQuestion, TheBundledQuestionIsCentredWithQuitLeftOfCancel) {
  openByCloseBox();
  m_game->step();
  const auto question = m_game->findWidget(kLayout, "c_question");
  const auto quit = m_game->findWidget(kLayout, "btnleft");
  const auto cancel = m_game->findWidget(kLayout, "btnright");
  const auto panel = m_game->findWidget(kLayout, "a_panel");
  ASSERT_TRUE(question && quit && cancel && panel);
  EXPECT_EQ(question->text, "Leave the front and quit the game?");
  EXPECT_EQ(quit->text, "Quit");
  EXPECT_EQ(cancel->text, "Cancel");
  EXPECT_TRUE(quit->visible && quit->enabled && cancel->visible && cancel->enabled);
  EXPECT_LT(quit->x + quit->width, cancel->x);
  EXPECT_EQ(quit->y, cancel->y);
  // Centred: as much screen left and right of the panel, and the buttons on it.
  EXPECT_NEAR(panel->x, 1024 - (panel->x + panel->width), 1.0f);
  EXPECT_NEAR(panel->y, 768 - (panel->y + panel->height), 1.0f);
  for (const auto* widget : {&*question, &*quit, &*cancel}) {
    EXPECT_GE(widget->x, panel->x);
    EXPECT_LE(widget->x + widget->width, panel->x + panel->width);
    EXPECT_LE(widget->y + widget->height, panel->y + panel->height);
  }
  // The question is drawn: the frame differs from the menu's.
  const test::Screenshot asked = m_game->screenshot();
  m_game->character(27);
  m_game->step(2);
  EXPECT_GT(asked.differingShare(m_game->screenshot()), 0.1);
  if (const char* folder = std::getenv("GAME_SCREENSHOTS"))
    asked.savePng(std::filesystem::path(folder) / "exit_question.png");
}

}  // namespace
