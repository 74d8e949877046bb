// The collections column's "move" button looks disabled whenever its press
// would move nothing (no selection, or a collection tower with every usable
// deck slot taken) and ready when it moves the selected tower; its look
// follows at once, not only once the pointer passes over it.
#include "Gui/widgets/guiButton.h"
#include "HeroDeckFixture.h"

namespace shop_test {
namespace {

class MoveButtonState : public HeroDeckFixture {
 protected:
  guiButton* move() { return dynamic_cast<guiButton*>(page()->getChild("move")); }
  // Enabled and drawn so, or disabled and drawn so; anything else is a
  // button that looks one way and acts the other.
  void expectLook(bool ready, const char* what) {
    guiButton* button = move();
    ASSERT_NE(button, nullptr) << what;
    EXPECT_TRUE(button->isVisible()) << what;
    EXPECT_EQ(button->isEnabled(), ready) << what;
    ASSERT_NE(button->getDisabledVisual(), nullptr) << what;
    EXPECT_EQ(button->getCurrentVisual() == button->getDisabledVisual(), !ready)
        << what << ": the button looks " << (ready ? "disabled" : "ready");
  }
};

TEST_F(MoveButtonState, LooksDisabledWhileItCanMoveNothingAndMovesWhenReady) {
  startGame();
  fillHeroes({0}, {3, 2});
  openCollections();
  ASSERT_EQ(deck().getSlotsInUse(), 2u);
  // The pointer stays away from the button, so only the frame's own update
  // can give it its look.
  m_game->movePointer(8, 8);
  m_game->step(2);
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_move_nothing_selected.png");
  expectLook(false, "nothing selected");
  clickShopWidget("collections/move");
  EXPECT_EQ(deckTypes(2), (std::vector<int>{3, 2}));
  EXPECT_EQ(collectionTypes(), (std::vector<int>{0}));

  // A collection tower with the deck full has nowhere to go.
  clickAt(collection().getItemCenter(0));
  ASSERT_EQ(collection().getSelectedIndex(), 0);
  m_game->movePointer(8, 8);
  m_game->step(2);
  expectLook(false, "the deck is full");
  clickShopWidget("collections/move");
  EXPECT_EQ(deckTypes(2), (std::vector<int>{3, 2}));

  // A deck tower selected: the button is ready and moves it.
  clickAt(deck().getItemCenter(0));
  ASSERT_EQ(deck().getSelectedIndex(), 0);
  m_game->movePointer(8, 8);
  m_game->step(2);
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_move_ready.png");
  expectLook(true, "a deck tower selected");
  clickShopWidget("collections/move");
  EXPECT_EQ(deckTypes(2), (std::vector<int>{-1, 2}));
  EXPECT_EQ(collectionTypes().size(), 2u);
}

}  // namespace
}  // namespace shop_test
