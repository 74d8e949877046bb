// cHeroDeck: the deck row of the shop's collections column. One slot per
// usable deck slot (the game state's deck, slot ids from 1), then one
// purchase button (cAdditionalSlotInHeroDeck) per extra slot not bought yet.
//
// Usable slots: "slots_in_use" of the current world's "slots_settings" plus
// the bought flags of "hero_towers_additional"; "slots_total" counts usable
// and extra slots together. The first load of a profile stores one 0 flag
// per extra slot. The row reports the share of usable slots as achievement
// 10's progress.
#pragma once

#include <memory>

#include "Shop/cTowersListControl.h"

class cSlotAvailability;

class cHeroDeck : public cTowersListControl {
 public:
  // The achievement whose progress is the share of usable deck slots.
  static constexpr int kSlotsAchievement = 10;

  cHeroDeck();
  ~cHeroDeck() override;

  // A selection past the usable slots is dropped after the rebuild.
  void update(float elapsed) override;
  void resetSelection(bool commit, const cHeroTowerProperties& replacement) override;
  int getDropIndex() override;
  cHeroTowerProperties takeTowerFromSlot(int index, const cHeroTowerProperties* tower) override;
  // Bought extra slots ("1" flags of "hero_towers_additional").
  int getStoredCount() override;

  // The flag index of the k-th extra slot still for sale.
  int getUnboughtSlotIndex(int k);

 private:
  // The first load of a profile stores one 0 flag per extra slot.
  void loadStoredSlots() override;
  // The usable slots, then the purchase buttons; reports the progress.
  bool addSlots(cGameState& game) override;
  void reportSlotsProgress();

  // Made with the row and kept, never shown from the shop.
  std::unique_ptr<cSlotAvailability> m_slotAvailability;
};
