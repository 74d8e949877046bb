// The credits and the more-games page through the game: how much of the
// credits was watched, their pause and their closing; the pages of games and
// where the games stand.
#include <gtest/gtest.h>

#include <string>

#include "Events/Notifications/cNotification.h"
#include "Gui/union/guiUnion.h"
#include "MenuFixture.h"
#include "Menus/cCredits.h"
#include "Menus/cMoregames.h"
#include "Menus/cMoregamesItem.h"
#include "Widgets/cSlidePage.h"

namespace {

using menus_test::startMenu;

constexpr const char* kMenuFile = "mainmenu/mainmenu.xml";

cMainMenu& theMenu() { return *cMainMenu::getInstance(); }

std::unique_ptr<test::GameDriver> startNamedMenu(test::GameDriver::Options options = {}) {
  auto game = startMenu(std::move(options));
  menus_test::typeText(*game, L"Cred");
  game->clickWidget("mainmenu/profile_create.xml", "btnok");
  game->step(2);
  return game;
}

TEST(MenuCredits, ClosingAfterAQuarterOfTheListHandsOverAQuarterAndStartsAgainAtTheTop) {
  auto game = startNamedMenu();
  cCredits* credits = theMenu().getCredits();
  ASSERT_NE(credits, nullptr);
  const float top = credits->getAuthors()->getPosition().y;
  ASSERT_TRUE(game->clickWidget(kMenuFile, "btncredits"));
  // The shipped list lasts 20 s (1000 units at 50 a second).
  ASSERT_TRUE(game->stepUntil([&] { return credits->getScrolled() >= 250.0f; }, 1000));
  EXPECT_LT(credits->getAuthors()->getPosition().y, top - 249.0f);
  ASSERT_TRUE(game->clickWidget("mainmenu/credits.xml", "close"));
  game->step(1);
  EXPECT_FALSE(credits->isVisible());
  EXPECT_EQ(credits->getLastPercent(), 25);
  EXPECT_EQ(cNotification::getAchievementProgress(cCredits::kAchievement), 25);
  EXPECT_EQ(credits->getScrolled(), 0.0f);
  EXPECT_EQ(credits->getAuthors()->getPosition().y, top);

  // Paused, the list stands still; the back key closes it.
  ASSERT_TRUE(game->clickWidget(kMenuFile, "btncredits"));
  game->step(10);
  game->setActive(false);
  game->step(2);
  const float scrolled = credits->getScrolled();
  game->step(30);
  EXPECT_EQ(credits->getScrolled(), scrolled);
  game->setActive(true);
  game->step(10);
  EXPECT_GT(credits->getScrolled(), scrolled);
  game->character(27);
  game->step(2);
  EXPECT_FALSE(credits->isVisible());
}

TEST(MenuCredits, AListWithoutHeightOrCloseButtonStillEnds) {
  test::GameDriver::Options options;
  options.dataFiles["mainmenu/credits.xml"] =
      "<credits size=\"640,640\" anchor=\"4\"><authors position=\"0,0\" size=\"100,0\"/></credits>";
  auto game = startNamedMenu(std::move(options));
  cCredits* credits = theMenu().getCredits();
  credits->open();
  // Nothing clicked: without a "close" child that closes nothing by itself.
  EXPECT_EQ(credits->update(0.0f), 0);
  EXPECT_TRUE(credits->isVisible());
  // A list of no height is wholly watched once it moved.
  credits->update(0.1f);
  EXPECT_FALSE(credits->isVisible());
  EXPECT_EQ(credits->getLastPercent(), 100);
  EXPECT_TRUE(cNotification::isAchievementComplete(cCredits::kAchievement));
  // One long frame past the end closes it in that frame, above 100.
  game->step(1);
}

TEST(MenuMoreGames, SevenGamesThreeByTwoMakeTwoPagesAndBackClosesThePage) {
  auto game = startNamedMenu();
  ASSERT_TRUE(game->clickWidget(kMenuFile, "btnmoregames"));
  game->step(2);
  cMoregames* page = theMenu().getMoreGames();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->m_isActive);
  EXPECT_TRUE(theMenu().isCovered());
  ASSERT_EQ(page->getGames().size(), 7u);
  EXPECT_EQ(page->getPageCount(), 2);
  ASSERT_NE(page->getPageMarker(), nullptr);
  // Page 0 holds games 0..5 in two rows of three; game 6 opens page 1.
  const float left = (1024.0f - 720.0f) * 0.5f;
  EXPECT_EQ(page->getGames()[0]->m_cellPosition.x, left);
  EXPECT_EQ(page->getGames()[2]->m_cellPosition.x, left + 2 * 248.0f);
  EXPECT_EQ(page->getGames()[3]->m_cellPosition.y, page->getGames()[0]->m_cellPosition.y + 256.0f);
  EXPECT_EQ(page->getGames()[6]->m_cellPosition.x, left + 720.0f + 240.0f);
  EXPECT_EQ(page->getSlidePage()->m_pageWidth, 960);

  // A tap on a game is recognised and opens nothing.
  const Engine::cVector2 cell = page->getGames()[1]->m_cellPosition;
  game->press(int(cell.x) + 100, int(cell.y) + 80);
  game->step(3);
  game->release(int(cell.x) + 100, int(cell.y) + 80);
  game->step(2);
  EXPECT_EQ(page->getLastTappedGame(), 1);
  EXPECT_TRUE(page->m_isActive);
  EXPECT_TRUE(game->openedAddresses().empty());

  ASSERT_TRUE(game->clickWidget("mainmenu/moregames.xml", "btnback"));
  game->step(2);
  EXPECT_FALSE(page->m_isActive);
  EXPECT_EQ(theMenu().getMoreGames(), page);  // kept until the menu unloads
}

TEST(MenuMoreGames, AGridWithoutColumnsOrRowsCountsEachAsOne) {
  test::GameDriver::Options options;
  options.dataFiles["mainmenu/moregames.xml"] =
      "<moregames><game_selector icons_scheme=\"0x0\"/><gameslist><a/><b/><c/></gameslist>"
      "</moregames>";
  auto game = startNamedMenu(std::move(options));
  ASSERT_TRUE(game->clickWidget(kMenuFile, "btnmoregames"));
  game->step(2);
  EXPECT_EQ(theMenu().getMoreGames()->getPageCount(), 3);
}

}  // namespace
