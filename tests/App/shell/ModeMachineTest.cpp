// The mode machine over stand-in screens, in the whole game run by the driver:
// the first frame, every transition the screens' codes ask for, the orders of
// update and draw, the shop and the options over the mode behind them, and
// modes whose screen does not exist.
#include <gtest/gtest.h>

#include <algorithm>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "Engine/cResource.h"
#include "Engine/iResourceManager.h"
#include "GameDriver.h"
#include "StubScreens.h"
#include "Widgets/cFadeEffect.h"

namespace {

using test::callsOf;
using test::GameDriver;
using test::StubScript;

constexpr int kFrameLimit = 200;

class ModeMachine : public ::testing::Test {
 protected:
  void start(const std::vector<int>& modes = {0, 1, 2, 3, 4, 5, 6},
             std::map<std::string, std::string> data = {}) {
    GameDriver::Options options;
    options.factories = test::stubFactories(m_script, modes);
    options.dataFiles = std::move(data);
    m_game = std::make_unique<GameDriver>(std::move(options));
  }
  // Runs until the mode is running (loaded).
  bool runUntilRunning(int mode) {
    return m_game->stepUntil(
        [&] { return m_game->mode() == mode && m_game->appState() == App::kRunning; }, kFrameLimit);
  }
  // From the start to the main menu, running.
  void toMainMenu() {
    m_script.codes[App::kSplash] = {1};
    ASSERT_TRUE(runUntilRunning(App::kMainMenu));
  }
  // Answers `code` from the running mode's screen, then runs until `mode` runs.
  void answer(int code, int mode) {
    m_script.codes[m_game->mode()].push_back(code);
    ASSERT_TRUE(runUntilRunning(mode)) << "code " << code << " did not reach mode " << mode;
  }
  void clearCalls() { m_script.calls.clear(); }

  StubScript m_script;
  std::unique_ptr<GameDriver> m_game;
};

TEST_F(ModeMachine, FirstFrameSetsUpTheScreenThenTheBarThenTheSplashAndLoadsIt) {
  start();
  EXPECT_EQ(m_game->mode(), App::kNoMode);
  m_game->step();
  EXPECT_TRUE(m_game->logContains("Screen size 1024 x 768"));
  EXPECT_EQ(m_game->mode(), App::kSplash);
  EXPECT_EQ(m_game->appState(), App::kLoading);
  ASSERT_GE(m_script.calls.size(), 3u);
  EXPECT_EQ(m_script.calls[0], "bar.made") << "every loader borrows the bar when it is made";
  EXPECT_EQ(m_script.calls[1], "splash.made");
  EXPECT_EQ(m_script.calls[2], "splash.begin");
}

TEST_F(ModeMachine, SplashMakesEveryScreenInSixteenFramesBeforeTheMainMenu) {
  start();
  m_script.codes[App::kSplash] = {1};
  ASSERT_TRUE(runUntilRunning(App::kMainMenu));
  // One creation stage per splash update: sixteen updates, the screens made
  // in the stages 8 to 12 in this order.
  EXPECT_EQ(callsOf(m_script, "splash.update").size(), 16u);
  const std::vector<std::string> made = {"menu.made", "selection.made", "battle.made", "shop.made",
                                         "options.made"};
  std::vector<std::string> seen;
  for (const std::string& call : m_script.calls)
    if (call.ends_with(".made") && call != "bar.made" && call != "splash.made")
      seen.push_back(call);
  EXPECT_EQ(seen, made);
  EXPECT_EQ(callsOf(m_script, "splash.deleted").size(), 1u) << "the splash goes with its mode";
  EXPECT_EQ(App::getModeScreen(App::kSplash), nullptr);
  EXPECT_TRUE(App::createGameObjectsStep()) << "a later step finds everything made";
  EXPECT_EQ(m_script.screensMade[App::kMainMenu], 1);
}

TEST_F(ModeMachine, EveryScreenCodeLeadsToItsMode) {
  start();
  toMainMenu();
  struct Row {
    int code;
    int to;
  };
  // main menu -> options -> back; selection through the menu's own route is
  // not open without a game state, so the selection is entered from the
  // battle's mission-list code below.
  const std::vector<Row> rows = {
      {1, App::kOptions},   // menu: options (over the menu)
      {1, App::kMainMenu},  // options closed: back to the menu
  };
  for (const Row& row : rows) answer(row.code, row.to);
  // Into the battle the way the selection does it.
  App::switchMode(App::kMissionSelection, true);
  ASSERT_TRUE(runUntilRunning(App::kMissionSelection));
  const std::vector<Row> more = {
      {3, App::kBattle},            // selection: battle
      {1, App::kShop},              // battle: shop (over the battle)
      {1, App::kBattle},            // shop closed: back to the battle
      {4, App::kOptions},           // battle: options (over the battle)
      {1, App::kBattle},            // options closed
      {3, App::kMissionSelection},  // battle: mission list
      {2, App::kShop},              // selection: shop (over the selection)
      {2, App::kMissionSelection},  // shop: to the selection
      {1, App::kMainMenu},          // selection: main menu
  };
  for (const Row& row : more) answer(row.code, row.to);
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  answer(2, App::kShop);  // battle: shop after the mission
  EXPECT_TRUE(App::isShopAfterMission());
  EXPECT_EQ(App::getModeBehind(), App::kBattle);
  answer(1, App::kBattle);
  answer(6, App::kMainMenu);  // battle: main menu
}

TEST_F(ModeMachine, CodesWithoutMeaningChangeNothing) {
  start();
  toMainMenu();
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  for (int code : {5, 7, -1, 99}) m_script.codes[App::kBattle].push_back(code);
  m_game->step(6);
  EXPECT_EQ(m_game->mode(), App::kBattle);
  EXPECT_EQ(m_game->appState(), App::kRunning);
}

TEST_F(ModeMachine, SwitchingToTheCurrentModeDoesNothing) {
  start();
  toMainMenu();
  clearCalls();
  App::switchMode(App::kMainMenu, true);
  EXPECT_EQ(m_game->appState(), App::kRunning);
  EXPECT_TRUE(m_script.calls.empty());
}

TEST_F(ModeMachine, ShopOverTheBattleKeepsItLoadedDrawsItBehindAndReturnsWithoutLoading) {
  start();
  toMainMenu();
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  answer(1, App::kShop);
  clearCalls();
  m_game->step();
  // Drawn behind, not updated: only the shop runs (a tick draws, then updates).
  const std::vector<std::string> frame = {"battle.draw", "shop.draw", "shop.update"};
  std::vector<std::string> seen;
  for (const std::string& call : m_script.calls)
    if (call.starts_with("battle.") || call.starts_with("shop.")) seen.push_back(call);
  EXPECT_EQ(seen, frame);
  clearCalls();
  m_script.codes[App::kShop] = {1};
  m_game->step();
  EXPECT_EQ(m_game->mode(), App::kBattle);
  EXPECT_EQ(m_game->appState(), App::kRunning) << "no loading on the way back";
  EXPECT_TRUE(callsOf(m_script, "battle.begin").empty());
  EXPECT_TRUE(callsOf(m_script, "battle.unload").empty());
  EXPECT_EQ(callsOf(m_script, "shop.unload").size(), 1u);
}

TEST_F(ModeMachine, OptionsFromTheMenuAreDrawnOverTheMenuAndReturnThere) {
  start();
  toMainMenu();
  answer(1, App::kOptions);
  EXPECT_FALSE(App::areOptionsOpenedFromBattle());
  EXPECT_EQ(App::getModeBehind(), App::kMainMenu);
  clearCalls();
  m_game->step();
  EXPECT_EQ(callsOf(m_script, "menu.draw").size(), 1u);
  EXPECT_TRUE(callsOf(m_script, "menu.update").empty());
  m_script.codes[App::kOptions] = {1};
  m_game->step();
  EXPECT_EQ(m_game->mode(), App::kMainMenu);
  EXPECT_TRUE(callsOf(m_script, "menu.begin").empty());
  EXPECT_TRUE(callsOf(m_script, "menu.unload").empty());
}

// Leaving the shop over a battle for the mission selection used to unload the
// shop alone; the battle stayed loaded and its resources were counted twice
// when it was entered again.
TEST_F(ModeMachine, LeavingTheShopForAnotherModeUnloadsTheModeBehindToo) {
  start({0, 1, 2, 3, 4, 5, 6},
        {{"test/battle_precache.xml", "<p><r texture=\"test/battle_a.xml\"/></p>"},
         {"test/battle_a.xml", "<a/>"}});
  m_script.precache[App::kBattle] = {"test/battle_precache.xml"};
  toMainMenu();
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  ASSERT_NE(resources->findResource("test/battle_a.xml"), nullptr);
  answer(2, App::kShop);              // mission end: shop after the mission
  answer(2, App::kMissionSelection);  // shop: to the selection
  EXPECT_EQ(resources->findResource("test/battle_a.xml"), nullptr)
      << "the battle behind the shop was unloaded";
  answer(3, App::kBattle);
  auto* resource = dynamic_cast<Engine::cResource*>(resources->findResource("test/battle_a.xml"));
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->getRefCount(), 1) << "each resource counted once";
}

TEST_F(ModeMachine, AModeWithoutScreenIsNotEnteredAndTheSwitchIsLogged) {
  start({0, 1});  // no selection, battle, shop, options or comics yet
  toMainMenu();
  for (int mode : {App::kMissionSelection, App::kBattle, App::kShop, App::kOptions, App::kComics}) {
    App::switchMode(mode, true);
    EXPECT_EQ(m_game->mode(), App::kMainMenu);
    EXPECT_EQ(m_game->appState(), App::kRunning);
  }
  EXPECT_TRUE(m_game->logContains("mode 4 has no screen"));
  m_script.codes[App::kMainMenu] = {1};  // options: not there, ignored
  m_game->step(2);
  EXPECT_EQ(m_game->mode(), App::kMainMenu);
  EXPECT_TRUE(callsOf(m_script, "menu.unload").empty()) << "the menu stays loaded";
}

TEST_F(ModeMachine, WithoutSplashEverythingIsMadeAtOnceAndTheMenuFollows) {
  start({1});
  ASSERT_TRUE(runUntilRunning(App::kMainMenu));
  EXPECT_TRUE(App::createGameObjectsStep());
}

TEST_F(ModeMachine, LoadingTimeDoesNotReachTheNextFrame) {
  start();
  toMainMenu();
  App::switchMode(App::kBattle, true);
  // A load that takes five seconds.
  m_script.onLoadStep = [&] { m_game->advanceClock(5000); };
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  m_script.onLoadStep = nullptr;
  m_script.updateTimes.clear();
  m_game->step(2);
  // The frame timer starts over when the load ends: the first frame after it
  // is empty, the next one a frame long; five seconds (cut to the longest
  // frame, 1/15 s) never arrive.
  ASSERT_EQ(m_script.updateTimes.size(), 2u);
  EXPECT_LE(m_script.updateTimes[0], 0.017f);
  EXPECT_NEAR(m_script.updateTimes[1], 0.016f, 0.0015f);
}

TEST_F(ModeMachine, BackInTheSelectionGoesToTheMenuAndEscapeThenAnotherCharacterDoesNot) {
  start();
  toMainMenu();
  App::switchMode(App::kMissionSelection, true);
  ASSERT_TRUE(runUntilRunning(App::kMissionSelection));
  m_game->character(27);
  m_game->character('a');
  m_game->step(3);
  EXPECT_EQ(m_game->mode(), App::kMissionSelection);
  m_game->character(14);
  ASSERT_TRUE(runUntilRunning(App::kMainMenu));
}

TEST_F(ModeMachine, GlobalPauseStopsUpdatesAndDrawing) {
  start();
  toMainMenu();
  App::setGlobalPause(true);
  clearCalls();
  m_game->step(3);
  EXPECT_TRUE(m_script.calls.empty());
  App::setGlobalPause(false);
  m_game->step();
  EXPECT_FALSE(m_script.calls.empty());
}

TEST_F(ModeMachine, PauseReachesTheBattleOnlyInItsModeAndShutdownUnloadsTheShopOnly) {
  start();
  toMainMenu();
  m_game->setActive(false);
  m_game->step();
  EXPECT_TRUE(callsOf(m_script, "battle.pause").empty());
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  m_game->setActive(false);
  m_game->step();
  EXPECT_EQ(callsOf(m_script, "battle.pause").size(), 1u);
  m_game->setActive(true);
  m_game->step();
  EXPECT_TRUE(callsOf(m_script, "battle.resume").empty()) << "resuming is the battle's own choice";
  answer(1, App::kShop);
  clearCalls();
  m_game.reset();
  EXPECT_EQ(callsOf(m_script, "shop.unload").size(), 1u);
  EXPECT_TRUE(callsOf(m_script, "battle.unload").empty());
  EXPECT_EQ(callsOf(m_script, "battle.store").size(), 1u) << "the loaded battle keeps its progress";
}

TEST_F(ModeMachine, AfterTheComicsTheBattleClearsInFromBlackOverAFewFrames) {
  start();
  toMainMenu();
  App::switchMode(App::kComics, true);
  ASSERT_TRUE(runUntilRunning(App::kComics));
  EXPECT_FALSE(isScreenFadeVisible());
  m_script.codes[App::kComics] = {1};
  m_game->step();
  EXPECT_EQ(m_game->mode(), App::kBattle);
  EXPECT_GT(getScreenFadeAlpha(), 0.9f) << "the battle starts covered";
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  const float loaded = getScreenFadeAlpha();
  m_game->step(4);
  EXPECT_LT(getScreenFadeAlpha(), loaded) << "it clears while the battle runs";
  // 0.4 s at 16 ms a frame, and a little more.
  m_game->step(30);
  EXPECT_TRUE(isScreenFadeFinished());
  EXPECT_FALSE(isScreenFadeVisible());
}

}  // namespace
