// The achievements list through the game: one item per achievement event,
// filled from its event (reward with the coin sign, progress, completion),
// and a reward taken with "get" exactly once, whether pressed twice, asked
// with another command or taken again after reopening the list.
#include <gtest/gtest.h>

#include "Events/Notifications/cNotification.h"
#include "Events/cAchievementEventInfo.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "Gui/scroll/guiList.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiText.h"
#include "MenuFixture.h"
#include "Menus/cAchievementCommandHandler.h"
#include "Menus/cAchievements.h"

namespace {

constexpr const char* kList = "mainmenu/achievements.xml";
constexpr int kMoneyCant = 12;  // rewards 50 coins
constexpr int kThatsUs = 13;    // shows its progress

cMainMenu& achievementsMenu() { return *cMainMenu::getInstance(); }

// Each test gets a game of its own, started in SetUp and owned by the fixture, so coins, progress
// and rewards taken in one test are set up again for the next.
class AchievementsList : public ::testing::Test {
 protected:
  // Drives the menu as a player would: types a profile name, confirms it, then runs a few frames.
  // The event manager is asserted here because the tests dereference it and the notifications
  // without further checks.
  void SetUp() override {
    m_game = menus_test::startMenu();
    menus_test::typeText(*m_game, L"Medals");
    ASSERT_TRUE(m_game->clickWidget("mainmenu/profile_create.xml", "btnok"));
    m_game->step(3);
    ASSERT_NE(getEventManager(), nullptr);
  }
  void open() {
    ASSERT_TRUE(m_game->clickWidget("mainmenu/mainmenu.xml", "btnachievements"));
    m_game->step(2);
    ASSERT_NE(achievementsMenu().getAchievementsDialog(), nullptr);
  }
  // Once closed, the menu reports no dialog, so item pointers fetched earlier must be looked up
  // again after the next open().
  void close() {
    ASSERT_TRUE(m_game->clickWidget(kList, "btnleft"));
    m_game->step(2);
    ASSERT_EQ(achievementsMenu().getAchievementsDialog(), nullptr);
  }
  // Finds an item by the achievement index in its command handler, not by its place in the list.
  // Items with another kind of handler are skipped, and an unknown id gives null. The dialog must
  // be open, since it is dereferenced unchecked.
  cConfigurableGuiUnion* item(int achievementId) {
    for (cConfigurableGuiUnion* union_ : achievementsMenu().getAchievementsDialog()->getItems()) {
      auto* handler = dynamic_cast<cAchievementCommandHandler*>(union_->getCommandHandler());
      if (handler && handler->getAchievementIndex() == achievementId) return union_;
    }
    return nullptr;
  }
  // Scrolls the list so that the item shows.
  void showItem(cConfigurableGuiUnion* target) {
    guiList* list = achievementsMenu().getAchievementsDialog()->getList();
    // The selection is written directly and scrollToSelected() then works from it. A target that
    // isn't in the list leaves the earlier selection in place.
    for (int i = 0; i < list->getItemCount(); ++i)
      if (list->getItem(i) == target) list->m_selected = i;
    list->scrollToSelected();
    m_game->step(3);
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(AchievementsList, ACompleteRewardIsTakenOnceWhateverThePlayerPresses) {
  // Completed before the list is opened, so the item is first filled from an event that is already
  // complete.
  getNotifications()->setAchievementProgress(kMoneyCant, 100.0f);
  m_game->step(2);
  open();
  const auto& items = achievementsMenu().getAchievementsDialog()->getItems();
  // The expected size is counted from the loaded events of type 1, so adding an achievement to the
  // data doesn't break the test.
  std::size_t achievementEvents = 0;
  for (const auto& [id, event] : getEventManager()->getEvents())
    if (event->getEventType() == 1) ++achievementEvents;
  EXPECT_EQ(items.size(), achievementEvents);
  cConfigurableGuiUnion* money = item(kMoneyCant);
  ASSERT_NE(money, nullptr);
  // The text is compared whole: the character used as the coin sign, a space, then the reward of
  // 50.
  EXPECT_EQ(dynamic_cast<guiText*>(money->getChild("amount"))->getText(), L"\u00AE 50");
  EXPECT_TRUE(money->getChild("get")->isVisible());
  EXPECT_TRUE(money->getChild("get")->isEnabled());
  EXPECT_TRUE(money->getChild("complited_icon")->isVisible());
  EXPECT_FALSE(money->getChild("not_complited")->isVisible());

  // Later checks are relative to this balance: it stays at coins after a wrong command, becomes
  // coins + 50 after the click, and must never reach coins + 100.
  const int coins = cGameState::getInstance()->getCoins();
  // Another command (or another case of it) takes nothing.
  money->getCommandHandler()->execute("Get");
  m_game->step(2);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), coins);

  // The click below is aimed at the button inside the item, so the item is scrolled into view
  // first.
  showItem(money);
  ASSERT_TRUE(m_game->clickWidget(kList, "MoneyCant/get"));
  m_game->step(3);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), coins + 50);
  EXPECT_FALSE(money->getChild("get")->isVisible());
  EXPECT_FALSE(money->getChild("get")->isEnabled());
  EXPECT_TRUE(money->getChild("check_box")->isVisible());
  // Pressed again (straight through the handler, the button being hidden).
  money->getCommandHandler()->execute("get");
  m_game->step(3);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), coins + 50);

  // Reopening shows whether the taken reward is remembered outside the dialog. The newly fetched
  // item must hide its button, and its handler must refuse "get" as well.
  close();
  open();
  money = item(kMoneyCant);
  ASSERT_NE(money, nullptr);
  EXPECT_FALSE(money->getChild("get")->isVisible());
  money->getCommandHandler()->execute("get");
  m_game->step(3);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), coins + 50);
}

TEST_F(AchievementsList, AnIncompleteAchievementShowsItsProgressOrItsLock) {
  // 40 is short of the 100 that completes an achievement, so the item should show "40%" and its
  // progress picture, with neither the plain lock nor the completed icon.
  getNotifications()->setAchievementProgress(kThatsUs, 40.0f);
  m_game->step(2);
  open();
  cConfigurableGuiUnion* thatsUs = item(kThatsUs);
  ASSERT_NE(thatsUs, nullptr);
  auto* percent = dynamic_cast<guiText*>(thatsUs->getChild("percent_text"));
  EXPECT_EQ(percent->getText(), L"40%");
  EXPECT_TRUE(percent->isVisible());
  EXPECT_TRUE(thatsUs->getChild("progress")->isVisible());
  EXPECT_TRUE(thatsUs->getChild("not_complited_with_progress")->isVisible());
  EXPECT_FALSE(thatsUs->getChild("not_complited")->isVisible());
  EXPECT_FALSE(thatsUs->getChild("complited_icon")->isVisible());

  // Without a reward there is nothing to get, whatever the progress.
  cConfigurableGuiUnion* money = item(kMoneyCant);
  // No progress was set for this one, so it shows the plain lock without a percentage, and its
  // button stays disabled although it has a reward.
  EXPECT_TRUE(money->getChild("not_complited")->isVisible());
  EXPECT_FALSE(money->getChild("percent_text")->isVisible());
  EXPECT_FALSE(money->getChild("get")->isEnabled());
  cConfigurableGuiUnion* hero = item(0);
  ASSERT_NE(hero, nullptr);
  EXPECT_FALSE(hero->getChild("get")->isVisible());
  // An item without a reward has no "amount" child at all, so the lookup gives null, not a hidden
  // widget.
  EXPECT_EQ(hero->getChild("amount"), nullptr);

  // Progress announced while the list is open refreshes the item.
  getNotifications()->setAchievementProgress(kThatsUs, 100.0f);
  // The pointer fetched before the change is used again below, so the open list has to update the
  // same item in place.
  m_game->step(3);
  EXPECT_TRUE(thatsUs->getChild("complited_icon")->isVisible());
  EXPECT_FALSE(thatsUs->getChild("progress")->isVisible());
  // The picture is only saved for viewing; no expectation depends on it.
  m_game->saveScreenshot(std::filesystem::path(GAME_BINARY_DIR) / "screens" / "menus" /
                         "achievements_items.png");
}

}  // namespace
