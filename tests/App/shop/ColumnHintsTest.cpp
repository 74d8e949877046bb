// A column's hint goes with its column: the towers column's "spend stars
// here" points at its buy button, and left on screen over the heroes column
// it would point at nothing and cover the deck's slot prices; nor does it
// stay over the mission list once the shop is closed.
#include "HeroDeckFixture.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace shop_test {
namespace {

class ColumnHints : public HeroDeckFixture {
 protected:
  cToolTip& tips() { return *cToolTip::getInstance(); }
  // The number of the tip on screen, -1 for none.
  int tipOnScreen() {
    return tips().isShowing() && tips().getBalloon() ? tips().getBalloon()->getTipIndex() : -1;
  }
  bool tipShowsWithin(unsigned tip, int frames) {
    return m_game->stepUntil([&] { return tipOnScreen() == int(tip); }, frames);
  }
};

TEST_F(ColumnHints, TheTowersHintLeavesWithItsColumn) {
  startGame();
  game().setStars(500);
  openShop();
  ASSERT_TRUE(tipShowsWithin(cPageTower::kBuyTip, 30)) << "the towers column's hint";

  // Well inside the time in which a click does not close a hint.
  clickShopWidget("collections/tab_button");
  ASSERT_EQ(view().getActiveColumnName(), "collections");
  EXPECT_EQ(tipOnScreen(), -1);
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_heroes_after_hint.png");

  // It was seen, and does not come back with its column.
  clickShopWidget("towers/tab_button");
  ASSERT_EQ(view().getActiveColumnName(), "towers");
  m_game->step(30);
  EXPECT_EQ(tipOnScreen(), -1);
  EXPECT_TRUE(tips().isTipShown(cPageTower::kBuyTip));
}

TEST_F(ColumnHints, TheTowersHintLeavesWithTheShop) {
  startGame();
  game().setStars(500);
  openShop();
  ASSERT_TRUE(tipShowsWithin(cPageTower::kBuyTip, 30));
  clickShopWidget("close");
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 30));
  m_game->step(2);
  EXPECT_EQ(tipOnScreen(), -1) << "the shop's hint stays over the mission list";
}

}  // namespace
}  // namespace shop_test
