// Hero towers are never lost or copied, whatever the player drags where: a
// seeded run of scripted drags (good drops, swaps, drops beside every row,
// on extra-slot buttons and beyond the drop distance) and move-button
// presses, checked after each one, then saved, reloaded and restarted.
#include <algorithm>
#include <random>

#include "HeroDeckFixture.h"

namespace shop_test {
namespace {

class HeroDeckConservation : public HeroDeckFixture {
 protected:
  // Every non-empty record of deck and collection, as text, sorted.
  std::vector<std::string> heroes() {
    std::vector<std::string> all;
    for (const auto& [slot, record] : game().getDeck())
      if (record.m_type != -1) all.push_back(record.toString());
    for (unsigned i = 0; i < game().getCollectionSize(); ++i)
      all.push_back(game().getCollectionHeroTower(i)->toString());
    std::sort(all.begin(), all.end());
    return all;
  }
  bool towerBeyondUsableSlots() {
    for (const auto& [slot, record] : game().getDeck())
      if (record.m_type != -1 && (slot < 1 || unsigned(slot) > deck().getSlotsInUse())) return true;
    return false;
  }
  // A quick drag: press, lift, carry, release, one frame each.
  void quickDrag(Engine::cVector2 from, Engine::cVector2 to) {
    m_game->press(int(from.x), int(from.y));
    m_game->step(1);
    const float lift = to.y < from.y ? -20.0f : 20.0f;
    m_game->movePointer(int(from.x), int(from.y + lift));
    m_game->step(1);
    m_game->movePointer(int(to.x), int(to.y));
    m_game->step(1);
    m_game->release(int(to.x), int(to.y));
    m_game->step(1);
  }
  std::string deckAndCollection() {
    std::string text;
    for (const auto& [slot, record] : game().getDeck())
      text += std::to_string(slot) + ":" + record.toString() + "|";
    text += "#";
    for (unsigned i = 0; i < game().getCollectionSize(); ++i)
      text += game().getCollectionHeroTower(i)->toString() + "|";
    return text;
  }
  void fillStartingHeroes() {
    game().setStringValue("hero_towers_additional", "1 0 0 0 ");
    for (int i = 0; i < 5; ++i)
      game().insertCollectionHeroTower(unsigned(i), heroOfWorld1(i % 4, i % 3));
    game().setIntValue("hero_towers_in_collection_additional", 5);
    game().setSlotHeroTower(1, heroOfWorld1(2, 1));
    game().setSlotHeroTower(3, heroOfWorld1(1, 2));
  }
  void expectConserved(const std::vector<std::string>& start, int step) {
    ASSERT_EQ(heroes(), start) << "after step " << step;
    ASSERT_FALSE(towerBeyondUsableSlots()) << "after step " << step;
  }
  // A saved game, a profile reload and a restart give the same rows.
  void expectSurvivesReloadAndRestart() {
    m_game->step(2);
    const std::string before = deckAndCollection();
    game().saveGame();
    game().loadGame();
    EXPECT_EQ(deckAndCollection(), before) << "profile reload";
    const auto saved = m_game->userFiles();
    m_game.reset();
    startGame(saved);
    EXPECT_EQ(deckAndCollection(), before) << "restart";
  }
};

// Real pointer drags: every kind of drop the player can make.
TEST_F(HeroDeckConservation, ScriptedPointerDragsNeitherLoseNorCopyATower) {
  startGame();
  fillStartingHeroes();
  openCollections();
  const std::vector<std::string> start = heroes();
  ASSERT_EQ(start.size(), 7u);

  std::mt19937 random(20261215u);
  auto pick = [&](int n) { return int(random() % unsigned(std::max(n, 1))); };
  // Each drag is a handful of whole frames; the long run is the next test.
  constexpr int kDrags = 120;
  for (int i = 0; i < kDrags; ++i) {
    const int deckItems = deck().getList()->getItemCount();
    const int collectionItems = collection().getList()->getItemCount();
    const Engine::cVector2 jitter(float(pick(61) - 30), float(pick(61) - 30));
    switch (pick(6)) {
      case 0:  // deck tower into the collection, anywhere along it
      case 1:
        quickDrag(deck().getItemCenter(pick(int(deck().getSlotsInUse()))),
                  collection().getItemCenter(pick(collectionItems + 1) - 1) + jitter);
        break;
      case 2:  // collection tower onto a deck item (an extra-slot button too)
      case 3:
        if (collectionItems == 0) break;
        quickDrag(collection().getItemCenter(pick(collectionItems)),
                  deck().getItemCenter(pick(deckItems)) + jitter);
        break;
      case 4:  // beside every row
        quickDrag(pick(2) ? deck().getItemCenter(0) : collection().getItemCenter(0),
                  Engine::cVector2(float(100 + pick(800)), float(pick(2) ? 400 : 700)));
        break;
      default:  // the move button with a selection in either row
        clickAt(pick(2) || collectionItems == 0
                    ? deck().getItemCenter(pick(int(deck().getSlotsInUse())))
                    : collection().getItemCenter(pick(collectionItems)));
        m_game->clickWidget(kShopLayout, "collections/move");
        m_game->step(1);
        break;
    }
    expectConserved(start, i);
    ASSERT_EQ(manager().getFloatedFromDeck(), nullptr) << i;
    ASSERT_EQ(manager().getFloatedFromCollection(), nullptr) << i;
  }
  EXPECT_GT(manager().getCompletedMoves(), kDrags / 10) << "the script really moved towers";
  expectSurvivesReloadAndRestart();
}

// The drop itself, 2,000 times between frames: a tower picked in either row
// (the selection a drag starts from) and released at a random point (on
// items, between them, on extra-slot buttons, beyond the drop distance,
// beside both rows), mixed with move-button moves and rebuilds.
TEST_F(HeroDeckConservation, TwoThousandSeededDropsAndMovesNeitherLoseNorCopyATower) {
  startGame();
  fillStartingHeroes();
  openCollections();
  const std::vector<std::string> start = heroes();

  std::mt19937 random(77u);
  auto pick = [&](int n) { return int(random() % unsigned(std::max(n, 1))); };
  constexpr int kSteps = 2000;
  int taken = 0;
  for (int i = 0; i < kSteps; ++i) {
    const bool fromDeck = pick(2) == 0;
    cTowersListControl& source = fromDeck ? static_cast<cTowersListControl&>(deck())
                                          : static_cast<cTowersListControl&>(collection());
    cTowersListControl& target = fromDeck ? static_cast<cTowersListControl&>(collection())
                                          : static_cast<cTowersListControl&>(deck());
    const int items = source.getList()->getItemCount();
    source.setSelectedIndex(pick(items + 1) - (pick(8) == 0 ? 1 : 0));
    std::unique_ptr<cFloatedSlot> copy(source.createFloatedSlot());
    if (copy) {
      if (pick(4) == 0) {
        manager().moveToOther(&source, &target, copy.get(),
                              fromDeck ? &cHeroDeckManager::createFloatedFromDeck
                                       : &cHeroDeckManager::createFloatedFromCollection);
      } else {
        const int targetItems = target.getList()->getItemCount();
        Engine::cVector2 point = target.getItemCenter(pick(targetItems + 1) - 1);
        point += Engine::cVector2(float(pick(161) - 80), float(pick(161) - 80));
        if (pick(6) == 0) point = Engine::cVector2(float(pick(1024)), float(pick(768)));
        taken += manager().dropAt(&source, &target, *copy, point);
      }
    }
    copy.reset();
    // Now and then a row rebuilds, as at the next frame.
    if (pick(3) == 0) {
      deck().update(0.0f);
      collection().update(0.0f);
    }
    expectConserved(start, i);
  }
  EXPECT_GT(taken, kSteps / 10) << "the script really moved towers";
  expectSurvivesReloadAndRestart();
}

}  // namespace
}  // namespace shop_test
