// cSuppliesControl: the prices of the ten supply types (consumables 0..5 and
// chests 6..9) from "common/suppliescontrol.xml". The player's count of each
// type lives in the game state (see Supplies.h). One instance, created at
// start-up and reached through getInstance().
#pragma once

#include <cstdint>

#include "Engine/cSingleton.h"

class cSuppliesControl : public Engine::cSingleton<cSuppliesControl> {
 public:
  static constexpr int kTypeCount = 10;

  // Reads the prices; a missing file leaves them 0.
  cSuppliesControl();
  virtual ~cSuppliesControl() = default;

  // The price of a type; null (logged) for a type outside 0..9.
  const std::uint32_t* getPrice(int type) const;
  // Whether the type's counter exists; false without a game state or for a
  // type outside 0..9.
  bool isSupplyUnlocked(int type) const;

 private:
  std::uint32_t m_prices[kTypeCount] = {};
};
