// The shop's collections column through the whole game: a profile with hero
// towers in the deck and the collection, the shop opened from the mission
// list on the "collections" tab, and pointer drags between the two rows the
// way a player makes them.
#pragma once

#include <functional>
#include <vector>

#include "Progress/cHeroTowerProperties.h"
#include "Shop/cAdditionalSlotInHeroDeck.h"
#include "Shop/cFloatedSlot.h"
#include "Shop/cHeroCollection.h"
#include "Shop/cHeroDeck.h"
#include "Shop/cHeroDeckManager.h"
#include "Shop/cHeroTowersCollectionPage.h"
#include "ShopFixture.h"

namespace shop_test {

inline cHeroTowerProperties heroOfWorld1(int type, int depth = 0) {
  cHeroTowerProperties record(type, 10.0f * float(type + 1), depth, 0);
  record.m_world = 1;
  return record;
}

class HeroDeckFixture : public ShopFixture {
 protected:
  // The collection gets one world-1 tower per type given, the deck slot s
  // (from 1) the type deck[s - 1] (-1: empty).
  void fillHeroes(const std::vector<int>& collection, const std::vector<int>& deck) {
    for (std::size_t i = 0; i < collection.size(); ++i)
      game().insertCollectionHeroTower(unsigned(i), heroOfWorld1(collection[i]));
    game().setIntValue("hero_towers_in_collection_additional", int(collection.size()));
    for (std::size_t s = 0; s < deck.size(); ++s)
      game().setSlotHeroTower(int(s) + 1,
                              deck[s] == -1 ? cHeroTowerProperties() : heroOfWorld1(deck[s]));
  }
  void openCollections() {
    openShop();
    clickShopWidget("collections/tab_button");
    ASSERT_EQ(view().getActiveColumnName(), "collections");
    ASSERT_NE(page(), nullptr);
    m_game->step(2);
  }
  cHeroTowersCollectionPage* page() {
    cTabbedControlBase* tabs = view().getTabControl();
    if (!tabs) return nullptr;
    for (cTabbedControlPageBase* p : tabs->getPages())
      if (p->getName() == "collections") return dynamic_cast<cHeroTowersCollectionPage*>(p);
    return nullptr;
  }
  cHeroDeck& deck() { return *page()->getDeckRow(); }
  cHeroCollection& collection() { return *page()->getCollectionRow(); }
  cHeroDeckManager& manager() { return *page()->getDeckManager(); }

  // Types in the collection, in order; the deck's types slot by slot.
  std::vector<int> collectionTypes() {
    std::vector<int> types;
    for (unsigned i = 0; i < game().getCollectionSize(); ++i)
      types.push_back(game().getCollectionHeroTower(i)->m_type);
    return types;
  }
  std::vector<int> deckTypes(int slots) {
    std::vector<int> types;
    for (int s = 1; s <= slots; ++s) {
      auto it = game().getDeck().find(s);
      types.push_back(it == game().getDeck().end() ? -1 : it->second.m_type);
    }
    return types;
  }

  // Press on `from`, lift the tower out of its row (24 px towards the
  // target), glide to `to` and release there. `midway` runs while the tower
  // is carried, with the pointer's position.
  void drag(Engine::cVector2 from, Engine::cVector2 to,
            const std::function<void(Engine::cVector2)>& midway = {}) {
    m_game->press(int(from.x), int(from.y));
    m_game->step(2);
    const float lift = to.y < from.y ? -24.0f : 24.0f;
    Engine::cVector2 at(from.x, from.y + lift);
    m_game->movePointer(int(at.x), int(at.y));
    m_game->step(2);
    constexpr int kGlide = 3;
    for (int k = 1; k <= kGlide; ++k) {
      const float t = float(k) / kGlide;
      const Engine::cVector2 p(float(int(at.x + (to.x - at.x) * t)),
                               float(int(at.y + (to.y - at.y) * t)));
      m_game->movePointer(int(p.x), int(p.y));
      m_game->step(1);
      if (k == 2 && midway) midway(p);
    }
    m_game->release(int(to.x), int(to.y));
    m_game->step(3);
  }
  cAdditionalSlotInHeroDeck* extraButton(int k) {
    return dynamic_cast<cAdditionalSlotInHeroDeck*>(
        deck().getList()->getItem(int(deck().getSlotsInUse()) + k));
  }
};

}  // namespace shop_test
