// The start-up timestamps: the game's "startup" log gets its two lines when
// the main menu draws its first frame (not while the splash shows), once a
// run, the process start first.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "App/ModeMachine.h"
#include "GameDriver.h"

namespace {

int countStartupMatches(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(StartupLog, TheMainMenusFirstFrameWritesWhenTheProcessStartedAndWhenTheMenuShowed) {
  test::GameDriver game;
  ASSERT_TRUE(game.skipSplash());
  EXPECT_TRUE(game.userFileBytes("startup.log").empty()) << "written before the main menu showed";
  ASSERT_TRUE(game.stepUntil(
      [&] { return game.mode() == App::kMainMenu && game.appState() == App::kRunning; }, 600));
  game.step(30);
  const std::string log = game.userFileBytes("startup.log");
  EXPECT_EQ(countStartupMatches(log, "(II) Process started at "), 1) << log;
  EXPECT_EQ(countStartupMatches(log, "(II) Main menu first frame at "), 1) << log;
  EXPECT_LT(log.find("Process started"), log.find("Main menu first frame"));
  EXPECT_TRUE(std::regex_search(
      log, std::regex(R"(Main menu first frame at \d\d:\d\d:\d\d\.\d\d\d, \d+ ms after the process start)")))
      << log;
  EXPECT_TRUE(game.logContains("(II) Main menu first frame at "));

  // The first frame drawn, between the two, no later than the menu's.
  EXPECT_EQ(countStartupMatches(log, "(II) First frame at "), 1) << log;
  EXPECT_LT(log.find("Process started"), log.find("First frame at"));
  EXPECT_LT(log.find("First frame at"), log.find("Main menu first frame"));
  std::smatch first, menu;
  ASSERT_TRUE(std::regex_search(log, first, std::regex(R"(First frame at [0-9:.]+, (\d+) ms)")));
  ASSERT_TRUE(std::regex_search(log, menu, std::regex(R"(Main menu first frame at [0-9:.]+, (\d+) ms)")));
  EXPECT_LE(std::stol(first[1]), std::stol(menu[1]));
}

}  // namespace
