// The achievements list's "get" button of a reward not yet earned is drawn
// disabled (it takes no press), and that of an earned one ready.
#include <gtest/gtest.h>

#include "Events/Notifications/cNotification.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiButton.h"
#include "Menus/cAchievementCommandHandler.h"
#include "Menus/cAchievements.h"
#include "Menus/cMainMenu.h"

namespace {

constexpr int kMoneyCant = 12;  // rewards 50 coins, shows its amount

guiButton* getButtonOf(int achievement) {
  for (cConfigurableGuiUnion* item : cMainMenu::getInstance()->getAchievementsDialog()->getItems()) {
    auto* handler = dynamic_cast<cAchievementCommandHandler*>(item->getCommandHandler());
    if (handler && handler->getAchievementIndex() == achievement)
      return dynamic_cast<guiButton*>(item->getChild("get"));
  }
  return nullptr;
}

TEST(AchievementGetLook, AnUnearnedRewardShowsItsButtonDisabled) {
  test::GameDriver game;
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  ASSERT_TRUE(game.clickWidget("mainmenu/mainmenu.xml", "btnachievements"));
  game.step(3);
  ASSERT_NE(cMainMenu::getInstance()->getAchievementsDialog(), nullptr);
  game.saveScreenshot(GAME_BINARY_DIR "/achievements_locked.png");
  guiButton* get = getButtonOf(kMoneyCant);
  ASSERT_NE(get, nullptr);
  ASSERT_TRUE(get->isVisible());
  EXPECT_FALSE(get->isEnabled());
  ASSERT_NE(get->getDisabledVisual(), nullptr);
  EXPECT_EQ(get->getCurrentVisual(), get->getDisabledVisual())
      << "the locked reward's button looks ready";

  // Earned: the same button looks ready.
  getNotifications()->setAchievementProgress(kMoneyCant, 100.0f);
  game.step(3);
  get = getButtonOf(kMoneyCant);
  ASSERT_NE(get, nullptr);
  EXPECT_TRUE(get->isEnabled());
  EXPECT_EQ(get->getCurrentVisual(), get->getOutVisual());
}

}  // namespace
