// cHeroTowerSlotAdditional: the buy button of a hero deck slot the player does
// not own yet, shown in the hero-tower management phase. Only the next slot
// in flag order can be bought: it shows its price in stars (group 0) or coins
// (group 1, which wins when both are set); every later one shows group 2,
// is disabled and opens nothing. While the buy-a-slot lesson waits for the
// player, a star-priced button glows.
//
// Ownership: the hero slots' widget manager owns the button.
#pragma once

#include <cstdint>

#include "Gui/widgets/guiButtonEx.h"

class cHeroSlots;

class cHeroTowerSlotAdditional : public guiButtonEx {
 public:
  static constexpr std::int32_t kByStars = 0, kByCoins = 1, kNotYet = 2;

  // The button from the hero element's child `childName`; prices from child
  // `flagIndex` of "slots_settings"/"additional_slots".
  cHeroTowerSlotAdditional(std::int32_t id, Engine::iXML* hero, const char* childName,
                           std::int32_t flagIndex);

  std::int32_t update(float elapsed) override;
  // The buy-a-slot lesson waits for the player to buy a slot with stars: a
  // star-priced button glows.
  static bool lessonWaits();
  // Opens the owner's confirmation (or not-enough) dialog for this slot.
  void purchase(cHeroSlots* owner);

  std::uint32_t getPriceCoins() const { return m_priceCoins; }
  std::uint32_t getPriceStars() const { return m_priceStars; }
  std::int32_t getFlagIndex() const { return m_flagIndex; }
  // What the button offers (kByStars, kByCoins, kNotYet), also when its
  // layout lacks the pictures of that group.
  std::int32_t getOffer() const { return m_offer; }

 private:
  std::uint32_t m_priceCoins = 0;
  std::uint32_t m_priceStars = 0;
  std::int32_t m_flagIndex = 0;
  std::int32_t m_offer = kNotYet;
};
