// The driver's own promises: the same script gives the same screens, one
// driver after another leaves nothing behind, and the window's close box
// reaches the game.
#include <gtest/gtest.h>

#include "App/ModeMachine.h"
#include "Engine/iReportSystem.h"
#include "GameDriver.h"
#include "StubScreens.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A short visit: the splash, the menu, the options over it, back.
std::vector<test::Screenshot> playScript() {
  test::StubScript script;
  test::GameDriver::Options options;
  options.factories = test::stubFactories(script);
  test::GameDriver game(std::move(options));
  script.codes[App::kSplash] = {1};
  std::vector<test::Screenshot> shots;
  // The mode changes while its screen is still loading, so the state is checked as well. The
  // search ends after 200 at the latest.
  game.stepUntil([&] { return game.mode() == App::kMainMenu && game.appState() == 1; }, 200);
  game.step();
  shots.push_back(game.screenshot());
  // Code 1 from the menu opens the options over it; the steps let the switch finish before the
  // second picture.
  script.codes[App::kMainMenu] = {1};
  game.step(3);
  shots.push_back(game.screenshot());
  return shots;
}

TEST(GameDriver, AScriptRunTwiceGivesTheSameScreens) {
  const std::vector<test::Screenshot> first = playScript();
  const std::vector<test::Screenshot> second = playScript();
  // Equal sizes make it valid to index the second run with the first run's positions.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i].width, 1024u);
    ASSERT_EQ(first[i].height, 768u);
    EXPECT_EQ(first[i].pixels, second[i].pixels) << "screen " << i;
  }
  // Guards the comparison above, which a script stuck on one screen would also pass.
  EXPECT_GT(first[0].differingShare(first[1]), 0.9) << "the menu and the options differ";
}

TEST(GameDriver, ScreenshotsGoThroughPngUnchanged) {
  const std::vector<test::Screenshot> shots = playScript();
  test::TempDir dir;
  ASSERT_TRUE(shots[0].savePng(dir.path() / "menu.png"));
  const std::optional<test::Screenshot> read = test::Screenshot::loadPng(dir.path() / "menu.png");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->differingShare(shots[0], 0), 0.0);
}

TEST(GameDriver, SuccessiveDriversLeakNothing) {
  for (int run = 0; run < 3; ++run) {
    // Destroyed at the end of each pass, so the next driver starts only after this one is gone.
    test::GameDriver game;
    game.step(5);
    game.closeWindow();
    game.step(2);
  }
#if defined(__SANITIZE_ADDRESS__)
  // By now all three drivers are destroyed, so whatever they still hold counts as leaked. A
  // nonzero result means leaks were found.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
#endif
}

TEST(GameDriver, ClosingTheWindowWithoutAnExitQuestionQuitsAtOnceWithoutAWebPage) {
  test::GameDriver::Options options;
  // With an address on hand, the empty list below shows that this way of quitting skips the page,
  // not that there was none to open.
  options.programFiles = {{"play.url", "https://example.org/\n"}};
  // Malformed XML keeps the question's layout from loading, so there is nothing to ask with.
  options.dataFiles = {{"mainmenu/confirmation_exit.xml", "<broken"}};
  test::GameDriver game(std::move(options));
  game.step(3);
  game.closeWindow();
  game.step();
  EXPECT_TRUE(game.hasQuit());
  EXPECT_TRUE(game.openedAddresses().empty());
  EXPECT_TRUE(game.logContains("confirmation_exit.xml could not be loaded"));
}

}  // namespace

namespace {

TEST(GameDriver, AnalyticsReportsAreReadBackInOrderWithTheirPairs) {
  test::GameDriver game;
  game.step();
  // As the game's code reports.
  Engine::iReportSystem* reports = Engine::iReportSystem::getInstance();
  ASSERT_NE(reports, nullptr);
  reports->reportSimpleEvent("app_started");
  // After the name, keys and values alternate up to the null: four strings make two pairs.
  reports->reportEvent("mission_won", "world", "2", "mission", "5", nullptr);
  reports->beginTimedEvent("battle");
  reports->endTimedEvent("battle", "wave", "4", nullptr, "ignored", nullptr);
  const std::vector<test::ReportedEvent>& seen = game.reportedEvents();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].name, "app_started");
  EXPECT_TRUE(seen[0].pairs.empty());
  EXPECT_EQ(seen[1].kind, "event");
  EXPECT_EQ(seen[1].pairs,
            (std::vector<std::pair<std::string, std::string>>{{"world", "2"}, {"mission", "5"}}));
  EXPECT_EQ(seen[2].kind, "begin");
  EXPECT_EQ(seen[3].kind, "end");
  EXPECT_EQ(seen[3].pairs.size(), 1u) << "the pairs end at the first null";
}

}  // namespace
