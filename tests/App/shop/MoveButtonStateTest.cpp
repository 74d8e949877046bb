// The collections column's "move" button is enabled exactly when a press
// would move a tower: never for a selected empty deck slot, which holds
// nothing to carry.
#include "HeroDeckFixture.h"

namespace shop_test {
namespace {

class MoveButtonState : public HeroDeckFixture {
 protected:
  bool moveEnabled() {
    const auto move = m_game->findWidget(kShopLayout, "collections/move");
    return move && move->visible && move->enabled;
  }
};

TEST_F(MoveButtonState, AnEmptyDeckSlotSelectedLeavesMoveDisabled) {
  startGame();
  fillHeroes({0}, {3, -1});
  openCollections();
  clickAt(deck().getItemCenter(1));
  ASSERT_EQ(deck().getSelectedIndex(), 1) << "the empty slot takes the selection";
  m_game->step(2);
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_move_empty_slot.png");
  EXPECT_FALSE(moveEnabled()) << "nothing to move, yet the button looks ready";
  clickShopWidget("collections/move");
  EXPECT_EQ(deckTypes(2), (std::vector<int>{3, -1}));
  EXPECT_EQ(collectionTypes(), (std::vector<int>{0}));

  // A tower in the deck selected: the button moves it.
  clickAt(deck().getItemCenter(0));
  m_game->step(2);
  ASSERT_TRUE(moveEnabled());
  clickShopWidget("collections/move");
  EXPECT_EQ(deckTypes(2), (std::vector<int>{-1, -1}));
  EXPECT_EQ(collectionTypes().size(), 2u);
}

}  // namespace
}  // namespace shop_test

namespace shop_test {
namespace {

// A deck slot the stars do not cover: its button still answers, by lighting
// up the stars counter (the balance that falls short) where the player sees
// it.
TEST_F(MoveButtonState, ASlotTooDearForTheStarsLightsUpTheStarsCounter) {
  startGame();
  game().setStars(10);
  openCollections();
  const Engine::cVector2 at = deck().getItemCenter(int(deck().getSlotsInUse()));
  const test::Screenshot before = m_game->screenshot();
  m_game->click(int(at.x), int(at.y));
  m_game->step(12);
  const test::Screenshot during = m_game->screenshot();
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_slot_too_dear.png");
  EXPECT_EQ(game().getStars(), 10);
  const auto counter = m_game->findWidget(kShopLayout, "info_stars");
  ASSERT_TRUE(counter && counter->visible);
  int changed = 0;
  for (int y = 24; y < 96; ++y)
    for (int x = 56; x < 320; ++x) {
      const std::size_t i = std::size_t(y) * before.width + std::size_t(x);
      changed += before.pixels[i] != during.pixels[i];
    }
  EXPECT_GT(changed, 50) << "the stars counter does not show the shortfall";
}

}  // namespace
}  // namespace shop_test
