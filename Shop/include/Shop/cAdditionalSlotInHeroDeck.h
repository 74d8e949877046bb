// cAdditionalSlotInHeroDeck: the button of an extra deck slot for sale in the
// deck row. The next slot to buy (its index equals the number bought) shows
// its price and buys the slot when released: state 0 with stars, state 1
// with coins (coins win when both prices are set); later slots are locked
// (state 2, disabled). Prices are the "price_stars" and "price_coins" of the
// slot's child of "slots_settings"/"additional_slots".
//
// A purchase pays once: it debits, sets the slot's flag in
// "hero_towers_additional" and makes one more deck slot usable; the deck
// rebuilds its buttons at its next update, and until then this button buys
// nothing more. A short balance only makes the shop point at the counter.
// A next slot without a price shows 0 and sells nothing.
//
// The price stands on the slot's "price_tag" picture, drawn after the glow
// like the caption: the lesson's glow lights the plate up to a pale green at
// every pulse, and the tag keeps a dark ground under the text through it.
#pragma once

#include <cstdint>
#include <memory>

#include "Gui/widgets/guiButtonEx.h"

class cHeroDeck;
class gfxSprite;

namespace Engine {
class iXML;
}

class cAdditionalSlotInHeroDeck : public guiButtonEx {
 public:
  static constexpr std::int32_t kStateStars = 0, kStateCoins = 1, kStateLocked = 2;

  cAdditionalSlotInHeroDeck(std::int32_t id, Engine::iXML* element, const char* childName,
                            int slotIndex);
  ~cAdditionalSlotInHeroDeck() override;

  // Glows while the extra-slot lesson points at it.
  std::int32_t update(float elapsed) override;
  void refreshResources() override;

  // "1" flags of "hero_towers_additional"; 0 without a game state.
  static int getBoughtSlotsCount();
  // The "release" listener (data: the deck row).
  static void onRelease(guiObject* button);
  void buy(cHeroDeck* deck);
  void buyWithStars(cHeroDeck* deck);
  void buyWithCoins(cHeroDeck* deck);

  unsigned getPriceStars() const { return m_priceStars; }
  unsigned getPriceCoins() const { return m_priceCoins; }
  int getSlotIndex() const { return m_slotIndex; }
  bool isSpent() const { return m_spent; }
  // kStateStars, kStateCoins, kStateLocked, or -1: nothing for sale.
  std::int32_t getSaleState() const { return m_saleState; }

 private:
  // Still the next slot to buy, and not bought through this button yet.
  bool canBuy() const;
  // Flag, usable slot, rebuild request, and the lesson when told to.
  void completePurchase(cHeroDeck* deck, bool lesson);

  void setSaleState(std::int32_t state);
  // The price tag (not on a locked slot), then the caption on it.
  void drawCaptions(const Engine::cVector2& anchored) override;

  // What a release buys with. The button's look starts at its first state
  // set, so the sale is kept apart from it: none until a price sets it.
  std::int32_t m_saleState = -1;
  unsigned m_priceCoins = 0;
  unsigned m_priceStars = 0;
  int m_slotIndex;
  bool m_spent = false;
  std::unique_ptr<gfxSprite> m_priceTag;
};
