// The hero deck and the shop opened from the battle's pause menu. There the
// collections column is shown under lock overlay 2 and takes no drag: the
// deck cannot change under a running battle from the pointer. A move that
// the deck manager does make while a battle is loaded reaches the towers
// bar at once, so the bar's copy of the deck never writes an old deck back
// when the battle is left.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "GameDriver.h"
#include "Gui/panels/cTabbedControlBase.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cTutorialManager.h"
#include "Shop/cFloatedSlot.h"
#include "Shop/cHeroCollection.h"
#include "Shop/cHeroDeck.h"
#include "Shop/cHeroDeckManager.h"
#include "Shop/cHeroTowersCollectionPage.h"
#include "Shop/cShopExtendedView.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowersBarV1.h"

namespace pause_menu_deck_test {
namespace {

constexpr const char* kMenuLayout = "game/in_game_menu.xml";
constexpr const char* kShopLayout = "shop_extended/shop_extended_view.xml";
// The battle's back button, which opens the pause menu.
constexpr int kBackX = 980, kBackY = 36;

class HeroDeckFromPauseMenu : public ::testing::Test {
 protected:
  // A battle of the first world with a hero in deck slot 1 and another in
  // the collection; then the pause menu's shop, on the collections column.
  void SetUp() override {
    m_game = std::make_unique<test::GameDriver>();
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    cGameState* state = cGameState::getInstance();
    if (cTutorialManager* tutorials = getTutorialManager()) tutorials->setAvailableMask(0);
    m_inDeck = hero(0);
    m_inCollection = hero(2);
    state->setSlotHeroTower(1, m_inDeck);
    state->insertCollectionHeroTower(0, m_inCollection);
    state->setIntValue("hero_towers_in_collection_additional", 1);
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    m_game->step(10);
    ASSERT_EQ(bar()->getHeroSlots()->usedSlotCount(), 1);

    m_game->click(kBackX, kBackY);
    m_game->step(2);
    ASSERT_EQ(getGame()->getState(), cGame::kInGameMenu);
    ASSERT_TRUE(m_game->clickWidget(kMenuLayout, "btnshop"));
    ASSERT_TRUE(m_game->runUntilRunning(App::kShop, 300));
    m_game->step(2);
    // The pause menu's shop opens on the towers; the player turns to the heroes.
    ASSERT_EQ(cShopExtendedView::getInstance()->getActiveColumnName(), "towers");
    ASSERT_TRUE(m_game->clickWidget(kShopLayout, "collections/tab_button"));
    m_game->step(2);
    ASSERT_EQ(cShopExtendedView::getInstance()->getActiveColumnName(), "collections");
    ASSERT_NE(page(), nullptr);
  }

  static cHeroTowerProperties hero(int type) {
    cHeroTowerProperties record(type, 10.0f * float(type + 1), 0, 0);
    record.m_world = unsigned(getWorldNumber(0));
    return record;
  }
  static cTowersBarV1* bar() { return getGame()->getTowersBar(); }
  static cGameState& state() { return *cGameState::getInstance(); }
  static cHeroTowersCollectionPage* page() {
    cShopExtendedView* view = cShopExtendedView::getInstance();
    cTabbedControlBase* tabs = view ? view->getTabControl() : nullptr;
    if (!tabs) return nullptr;
    for (cTabbedControlPageBase* p : tabs->getPages())
      if (p->getName() == "collections") return dynamic_cast<cHeroTowersCollectionPage*>(p);
    return nullptr;
  }
  // Every hero record in deck slots 1..3 and the collection, by type.
  static std::vector<int> heroTypes() {
    std::vector<int> types;
    for (int slot = 1; slot <= 3; ++slot) types.push_back(state().getSlotHeroTower(slot)->m_type);
    for (unsigned i = 0; i < state().getCollectionSize(); ++i)
      types.push_back(state().getCollectionHeroTower(i)->m_type);
    return types;
  }

  std::unique_ptr<test::GameDriver> m_game;
  cHeroTowerProperties m_inDeck;
  cHeroTowerProperties m_inCollection;
};

TEST_F(HeroDeckFromPauseMenu, TheCollectionsColumnIsLockedAndTakesNoDrag) {
  cShopExtendedView* view = cShopExtendedView::getInstance();
  EXPECT_EQ(state().getIntValue("page_collections_locked_state", 0), 2);
  EXPECT_TRUE(view->getOverlay(2)->isVisible());
  EXPECT_FALSE(m_game->findWidget(kShopLayout, "collections/move")->visible);
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_collections_from_pause_menu.png");

  // A pointer drag each way, as in the unlocked column.
  cHeroDeck* deck = page()->getDeckRow();
  cHeroCollection* collection = page()->getCollectionRow();
  const std::vector<int> before = heroTypes();
  struct Drag {
    Engine::cVector2 from, to;
  } const drags[] = {{deck->getItemCenter(0), collection->getItemCenter(0)},
                     {collection->getItemCenter(0), deck->getItemCenter(1)}};
  for (const Drag& d : drags) {
    m_game->press(int(d.from.x), int(d.from.y));
    m_game->step(2);
    m_game->movePointer(int(d.from.x), int(d.from.y + (d.to.y < d.from.y ? -24 : 24)));
    m_game->step(2);
    m_game->movePointer(int(d.to.x), int(d.to.y));
    m_game->step(2);
    m_game->release(int(d.to.x), int(d.to.y));
    m_game->step(3);
  }
  EXPECT_EQ(heroTypes(), before);
  EXPECT_EQ(page()->getDeckManager()->getCompletedMoves(), 0);
  EXPECT_EQ(bar()->getHeroSlots()->usedSlotCount(), 1);

  // Closed, the shop goes back to the battle and unlocks its columns.
  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "close"));
  ASSERT_TRUE(m_game->runUntilRunning(App::kBattle, 60));
  EXPECT_EQ(state().getIntValue("page_collections_locked_state", -1), 0);
}

TEST_F(HeroDeckFromPauseMenu, AMoveWhileTheBattleIsLoadedShowsInTheBarAtOnce) {
  cHeroDeck* deck = page()->getDeckRow();
  cHeroCollection* collection = page()->getCollectionRow();
  cHeroDeckManager* manager = page()->getDeckManager();
  collection->setSelectedIndex(0);
  std::unique_ptr<cFloatedSlot> copy(collection->createFloatedSlot());
  ASSERT_NE(copy, nullptr);
  manager->moveToOther(collection, deck, copy.get(), &cHeroDeckManager::createFloatedFromCollection);
  ASSERT_EQ(*state().getSlotHeroTower(2), m_inCollection) << "into the first empty slot";
  EXPECT_EQ(state().getCollectionSize(), 0u);

  // No frame has run since the move.
  cHeroSlots* slots = bar()->getHeroSlots();
  EXPECT_EQ(slots->usedSlotCount(), 2);
  ASSERT_GE(slots->getProperties().size(), 2u);
  EXPECT_EQ(slots->getProperties()[0], m_inDeck);
  EXPECT_EQ(slots->getProperties()[1], m_inCollection);
  Engine::cVector2 corner;
  EXPECT_TRUE(bar()->getHeroSlotButtonPosition(2, &corner));

  // Leaving the battle writes the bar's deck back: the moved tower stays
  // where the shop put it, once.
  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "close"));
  ASSERT_TRUE(m_game->runUntilRunning(App::kBattle, 60));
  getGame()->quitToMissionSelection();
  m_game->step(2);
  EXPECT_EQ(heroTypes(), (std::vector<int>{0, 2, -1}));
}

}  // namespace
}  // namespace pause_menu_deck_test
