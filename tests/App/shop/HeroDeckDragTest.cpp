// Hero towers moved between the deck and the collection with the pointer:
// the drops that move, swap and insert, the drops that are refused, the
// floating copy under the pointer, the move button, the locked column and
// the hero-deck lesson.
#include "HeroDeckFixture.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cToolTip.h"

namespace shop_test {
namespace {

class HeroDeckDrag : public HeroDeckFixture {};

TEST_F(HeroDeckDrag, DeckTowerDroppedBetweenTwoCollectionTowersIsInsertedThereAndItsSlotEmpties) {
  startGame();
  // Each hero has a different type, so the order of types alone tells which tower went where. The
  // collection holds 0, 1, 2; deck slot 1 holds type 3 and slot 2 is empty.
  fillHeroes({0, 1, 2}, {3, -1});
  game().getTutorialManager()->setTutorialAvailable(cHeroTowersCollectionPage::kTutorialType, true);
  openCollections();
  ASSERT_EQ(collection().getList()->getItemCount(), 3);
  cTutorial* lesson = game().getTutorialManager()->findTutorial(12);
  ASSERT_NE(lesson, nullptr);
  EXPECT_EQ(lesson->getStage(), 2);

  // Right of the first tower's centre: it lands in front of the second.
  const Engine::cVector2 target = collection().getItemCenter(0) + Engine::cVector2(30.0f, 0.0f);
  // The assertion inside the callback leaves only the callback, so this flag is what proves that a
  // copy was really seen in mid-drag.
  bool carried = false;
  drag(deck().getItemCenter(0), target, [&](Engine::cVector2 pointer) {
    cFloatedSlot* copy = manager().getFloatedFromDeck();
    ASSERT_NE(copy, nullptr);
    carried = true;
    // Exact float comparison works here because drag() cuts each glide point to whole pixels and
    // passes the callback the same values it gave the pointer.
    EXPECT_EQ(copy->getPosition().x, pointer.x);
    EXPECT_EQ(copy->getPosition().y, pointer.y);
    EXPECT_EQ(copy->getCurrentSprite(), copy->getTypeSprite(3));
  });
  EXPECT_TRUE(carried);
  EXPECT_EQ(collectionTypes(), (std::vector<int>{0, 3, 1, 2}));
  // The emptied slot keeps its place as -1; the other slots do not move up.
  EXPECT_EQ(deckTypes(2), (std::vector<int>{-1, -1}));
  EXPECT_EQ(manager().getFloatedFromDeck(), nullptr);
  // The saved count has to follow the insertion: three towers plus one.
  EXPECT_EQ(game().getIntValue("hero_towers_in_collection_additional", 0), 4);
  EXPECT_TRUE(game().getTutorialManager()->isTutorialShown(12))
      << "a completed drag ends the lesson";
  m_game->step(2);
  EXPECT_EQ(collection().getList()->getItemCount(), 4) << "rebuilt at the next update";
}

TEST_F(HeroDeckDrag, CollectionTowerSwapsWithAFilledSlotOrMovesIntoAnEmptyOne) {
  startGame();
  fillHeroes({0, 1, 2}, {3, -1});
  openCollections();
  // Slot 1 is filled, so the two towers trade places: type 2 goes to the deck and type 3 takes
  // index 2 of the collection, which keeps its size of three.
  drag(collection().getItemCenter(2), deck().getItemCenter(0));
  EXPECT_EQ(deckTypes(2), (std::vector<int>{2, -1}));
  EXPECT_EQ(collectionTypes(), (std::vector<int>{0, 1, 3})) << "same collection position";
  EXPECT_EQ(collection().getSlotsInUse(), 3u);

  m_game->step(2);
  // Slot 2 is empty, so nothing comes back: type 0 leaves the front, the others close up to 1, 3
  // and the count falls from three to two.
  drag(collection().getItemCenter(0), deck().getItemCenter(1));
  EXPECT_EQ(deckTypes(2), (std::vector<int>{2, 0}));
  EXPECT_EQ(collectionTypes(), (std::vector<int>{1, 3}));
  EXPECT_EQ(game().getIntValue("hero_towers_in_collection_additional", 0), 2);
  m_game->step(2);
  EXPECT_EQ(collection().getList()->getItemCount(), 2);
}

TEST_F(HeroDeckDrag, DropsOutsideEveryPlaceChangeNothing) {
  startGame();
  fillHeroes({0, 1}, {3, -1});
  openCollections();
  // List items past the usable slots are the extra-slot buttons. With two slots in use, index 2 is
  // the first of them, and the cast in extraButton(0) confirms it.
  const Engine::cVector2 extraSlot = deck().getItemCenter(2);
  ASSERT_NE(extraButton(0), nullptr);
  struct Case {
    const char* what;
    bool fromDeck;
    Engine::cVector2 to;
  };
  // Where a case aims at or near a usable slot, it is the empty slot 2, so a drop wrongly accepted
  // there would show as a changed deck and not pass for a refused swap.
  const Case cases[] = {
      {"collection tower on an extra-slot button", false, extraSlot},
      {"collection tower beyond distance_to_drop", false,
       deck().getItemCenter(1) + Engine::cVector2(0.0f, 70.0f)},
      {"deck tower below the collection's rectangle", true, Engine::cVector2(512.0f, 400.0f)},
      {"deck tower back onto the deck", true, deck().getItemCenter(1)},
  };
  // The cases share one game without a reset, so each must leave both rows as it found them for
  // the next to start from the same towers.
  for (const Case& c : cases) {
    const Engine::cVector2 from =
        c.fromDeck ? deck().getItemCenter(0) : collection().getItemCenter(1);
    drag(from, c.to);
    m_game->step(2);
    EXPECT_EQ(collectionTypes(), (std::vector<int>{0, 1})) << c.what;
    EXPECT_EQ(deckTypes(2), (std::vector<int>{3, -1})) << c.what;
    EXPECT_EQ(manager().getFloatedFromDeck(), nullptr) << c.what;
    EXPECT_EQ(manager().getFloatedFromCollection(), nullptr) << c.what;
  }
  EXPECT_EQ(manager().getCompletedMoves(), 0);
}

TEST_F(HeroDeckDrag, MoveButtonPutsTheSelectedCollectionTowerIntoTheFirstEmptySlot) {
  startGame();
  // Set before the shop opens; the deck then has three usable slots, as asserted below. Slots 1
  // and 2 are filled, which leaves slot 3 as the only place for the tower.
  game().setStringValue("hero_towers_additional", "1 0 0 0 ");
  fillHeroes({0, 1}, {3, 2, -1});
  openCollections();
  ASSERT_EQ(deck().getSlotsInUse(), 3u);
  clickAt(collection().getItemCenter(1));
  EXPECT_EQ(collection().getSelectedIndex(), 1);
  EXPECT_EQ(deck().getSelectedIndex(), -1);
  auto move = m_game->findWidget(kShopLayout, "collections/move");
  ASSERT_TRUE(move && move->visible && move->enabled);
  clickShopWidget("collections/move");
  EXPECT_EQ(deckTypes(3), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(collectionTypes(), (std::vector<int>{0}));

  // Every usable slot filled: a collection tower has nowhere to go.
  m_game->step(2);
  // The one tower left in the collection is type 0, and the deck now reads 3, 2, 1.
  clickAt(collection().getItemCenter(0));
  EXPECT_FALSE(m_game->findWidget(kShopLayout, "collections/move")->enabled);

  // From the deck the button moves the tower to the end of the collection.
  clickAt(deck().getItemCenter(1));
  EXPECT_EQ(collection().getSelectedIndex(), -1) << "one row holds the selection";
  ASSERT_TRUE(m_game->findWidget(kShopLayout, "collections/move")->enabled);
  clickShopWidget("collections/move");
  EXPECT_EQ(deckTypes(3), (std::vector<int>{3, -1, 1}));
  // The button aims at the centre of the last tower: it goes in front of it.
  EXPECT_EQ(collectionTypes(), (std::vector<int>{2, 0}));
}

TEST_F(HeroDeckDrag, LockedColumnHidesMoveAndFreezesBothRows) {
  startGame();
  fillHeroes({0, 1}, {3, -1});
  openCollections();
  // The lock is set with the column already open, so the frames that follow let the page take it
  // up before the drags.
  game().setIntValue("page_collections_locked_state", 1);
  m_game->step(2);
  EXPECT_FALSE(m_game->findWidget(kShopLayout, "collections/move")->visible);
  // Unlocked, both drags would move a tower: slot 1 is filled for the first and slot 2 is empty
  // for the second. The selections stay at -1 too, so the presses did not even select.
  drag(deck().getItemCenter(0), collection().getItemCenter(0));
  drag(collection().getItemCenter(0), deck().getItemCenter(1));
  EXPECT_EQ(collectionTypes(), (std::vector<int>{0, 1}));
  EXPECT_EQ(deckTypes(2), (std::vector<int>{3, -1}));
  EXPECT_EQ(deck().getSelectedIndex(), -1);
  EXPECT_EQ(collection().getSelectedIndex(), -1);
}

TEST_F(HeroDeckDrag, LessonReachesStageTwoWithTheTipAtTheMoveButton) {
  startGame();
  fillHeroes({0}, {-1, -1});
  game().getTutorialManager()->setTutorialAvailable(cHeroTowersCollectionPage::kTutorialType, true);
  openCollections();
  cTutorial* lesson = game().getTutorialManager()->findTutorial(12);
  ASSERT_NE(lesson, nullptr);
  EXPECT_EQ(lesson->getStage(), 2);
  ASSERT_NE(cToolTip::getInstance(), nullptr);
  // The tip may still be waiting behind another one, so being queued counts as well as being on
  // screen.
  EXPECT_TRUE(cToolTip::getInstance()->isShowing() || cToolTip::getInstance()->isQueued(1));
  // A drag from the collection to the deck ends the lesson too, not only one from the deck.
  drag(collection().getItemCenter(0), deck().getItemCenter(0));
  EXPECT_EQ(deckTypes(1), (std::vector<int>{0}));
  EXPECT_TRUE(game().getTutorialManager()->isTutorialShown(12));
}

}  // namespace
}  // namespace shop_test
