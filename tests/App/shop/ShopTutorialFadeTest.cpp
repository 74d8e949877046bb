// The buy lesson (tutorial step 5) and the fade between tower types.
#include <filesystem>

#include "Gui/union/guiImageBackground.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/cTutorialManager.h"
#include "ShopFixture.h"

namespace shop_test {
namespace {

class ShopLesson : public ShopFixture {
 protected:
  // Looked up anew on each call rather than kept, so a lesson the manager has let go reads as null
  // instead of a stale pointer.
  cTutorial* lesson() { return game().getTutorialManager()->findTutorial(cPageTower::kTutorialType); }
  bool buyGlows() { return towerPage().getBuyButton()->getPriceGlow()->isEnabled(); }
};

TEST_F(ShopLesson, WaitsForStarsThenPointsAtBuyUntilTheShopIsLeft) {
  startGame();
  game().getTutorialManager()->setTutorialAvailable(cPageTower::kTutorialType, true);
  game().setStars(0);
  openShop();
  ASSERT_NE(lesson(), nullptr);
  EXPECT_EQ(lesson()->getStage(), 0) << "no stars, nothing to point at";
  EXPECT_FALSE(buyGlows());

  // The stars arrive while the shop is already open, so the lesson has to notice them during the
  // frames stepped here, not at opening.
  game().setStars(500);
  m_game->step(2);
  EXPECT_EQ(lesson()->getStage(), 1);
  EXPECT_TRUE(buyGlows());

  // Another column active: the lesson steps back and resumes on return.
  clickShopWidget("collections/tab_button");
  EXPECT_EQ(lesson()->getStage(), 0);
  clickShopWidget("towers/tab_button");
  EXPECT_EQ(lesson()->getStage(), 1);

  clickBuy();
  EXPECT_EQ(lesson()->getStage(), 2);
  EXPECT_FALSE(buyGlows());
  // 500 less the price of 120 leaves 380; a second charge, or none, would fail here.
  EXPECT_EQ(game().getStars(), 500 - 120);

  // Leaving the shop finishes the lesson: the manager marks it shown and
  // lets it go.
  clickShopWidget("close");
  // Checked before the wait for the mission selection, so the lesson must end with the click on
  // "close" and its frames, not with the arrival there.
  EXPECT_TRUE(game().getTutorialManager()->isTutorialShown(cPageTower::kTutorialType));
  EXPECT_EQ(lesson(), nullptr);
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 60));
}

class ShopFade : public ShopFixture {};

TEST_F(ShopFade, SwitchingTowerTypesFadesOverAFifthOfASecondAndKeepsFirstButtonsDrawn) {
  startGame();
  openShop();
  cPageTowerSub& guns = subPage(0);
  cPageTowerSub& cannons = subPage(1);
  // At load every change was instant: only the active page is visible.
  EXPECT_FLOAT_EQ(guns.getBackground()->getAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(cannons.getBackground()->getAlpha(), 0.0f);
  // Button 1 stands for the later buttons, which fade with their page, while button 0 keeps its
  // full alpha.
  EXPECT_FLOAT_EQ(cannons.getButton(1)->getAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(cannons.getButton(0)->getAlpha(), 1.0f) << "a first button is always drawn";
  const test::Screenshot before = m_game->screenshot();

  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "towers/btntower_b"));
  // Few enough frames to land inside the fade: the strict bounds below fail both for an instant
  // switch and for a fade that has already ended.
  m_game->step(3);
  // Mid-fade: both pages part visible, first buttons untouched.
  EXPECT_TRUE(cannons.isActive());
  EXPECT_GT(cannons.getBackground()->getAlpha(), 0.0f);
  EXPECT_LT(cannons.getBackground()->getAlpha(), 1.0f);
  EXPECT_GT(guns.getButton(2)->getAlpha(), 0.0f);
  EXPECT_LT(guns.getButton(2)->getAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(guns.getButton(0)->getAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(cannons.getButton(0)->getAlpha(), 1.0f);
  const test::Screenshot middle = m_game->screenshot();
  // The alphas could move with nothing redrawn, so the picture itself must have changed too.
  EXPECT_GT(middle.differingShare(before), 0.001);

  // 250 outlasts the fade of a fifth of a second (200 ms), and the frames after it let the pages
  // take their final alphas.
  m_game->advanceClock(250);
  m_game->step(20);
  EXPECT_FLOAT_EQ(cannons.getBackground()->getAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(guns.getBackground()->getAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(guns.getButton(1)->getAlpha(), 0.0f);
  // The default of -1 keeps a missing entry from passing for page 1, the cannons.
  EXPECT_EQ(game().getIntValue("shop_last_opened_tower_upgrade", -1), 1);
  EXPECT_FALSE(guns.getButton(1)->isEnabled()) << "an inactive page takes no clicks";

  const std::filesystem::path out = std::filesystem::path(GAME_BINARY_DIR) / "shop_shots";
  std::filesystem::create_directories(out);
  before.savePng(out / "fade_before.png");
  middle.savePng(out / "fade_middle.png");
  m_game->screenshot().savePng(out / "fade_after.png");
}

}  // namespace
}  // namespace shop_test
