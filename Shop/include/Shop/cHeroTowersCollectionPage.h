// cHeroTowersCollectionPage: the shop's "collections" column. The collection
// row above the deck row (each laid out by its "hero_collection" and
// "hero_deck" element), drag and drop between them through the deck
// manager, and a "move" button that moves the selected tower to the other
// row at once (its state set 0: from the deck, 1: from the collection).
//
// The button is grey while it can move nothing; a press on it then says why
// beside it for a few seconds: no tower picked ("move_why_none"), or the
// deck has no free slot for the picked collection tower ("move_why_full").
//
// Outside a drag at most one row holds a selection. While
// "page_collections_locked_state" is above 0 the button is hidden and the
// rows freeze. The first visit starts the hero-deck lesson (tutorial 12):
// stage 2 shows tip 1 at the button, a completed drag takes it to stage 3.
//
// Owns both rows and the deck manager.
#pragma once

#include <memory>

#include "Shop/cShopColumnPage.h"

class cHeroCollection;
class cHeroDeck;
class cHeroDeckManager;

class cHeroTowersCollectionPage : public cShopColumnPage {
 public:
  static constexpr int kTutorialType = 12;
  static constexpr unsigned kTip = 1;
  // Visual states of the "move" button.
  static constexpr std::int32_t kMoveFromDeck = 0, kMoveFromCollection = 1;
  // How long the words beside the grey move button stay after a press.
  static constexpr float kMoveWhySeconds = 4.0f;

  cHeroTowersCollectionPage(std::int32_t id, cTabbedControlBase* tabs, const std::string& type);
  ~cHeroTowersCollectionPage() override;

  void draw() override;
  std::int32_t update(float elapsed) override;
  void load(Engine::iXML* node) override;
  void updateLayout() override;
  void onLoaded() override;
  void setActive(bool active) override;

  static void onMoveRelease(guiObject* button);

  cHeroDeck* getDeckRow() const { return m_deckRow.get(); }
  cHeroCollection* getCollectionRow() const { return m_collectionRow.get(); }
  cHeroDeckManager* getDeckManager() const { return m_deckManager.get(); }
  // The collection's and the deck's rows.
  void keepControlsClear(ToolTipTarget& around) const override;
  // The words shown now beside the grey move button; null while none.
  guiObject* getShownMoveWhy() const { return m_moveWhyLeft > 0.0f ? m_moveWhy : nullptr; }

 protected:
  std::vector<unsigned> getHintTips() const override { return {kTip}; }

 private:
  void updateTutorial();
  void updateRows(float elapsed);
  void alignRows();
  // A press on the grey move button shows why it moves nothing.
  void updateMoveWhy(float elapsed, guiObject* move, bool deckFull);
  void hideMoveWhy();
  // Only the words that speak now are shown.
  void showMoveWhy();

  std::unique_ptr<cHeroDeckManager> m_deckManager;
  std::unique_ptr<cHeroCollection> m_collectionRow;
  std::unique_ptr<cHeroDeck> m_deckRow;
  // The words beside the grey move button (owned by the child manager).
  guiObject* m_moveWhy = nullptr;
  float m_moveWhyLeft = 0.0f;
};
