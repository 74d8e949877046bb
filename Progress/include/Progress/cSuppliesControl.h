// cSuppliesControl: the prices of the ten supply types (consumables 0..5 and
// chests 6..9) from "common/suppliescontrol.xml", each entry found by its
// supply's name. The player's count of each
// type lives in the game state (see Supplies.h). One instance, created at
// start-up and reached through getInstance().
#pragma once

#include <cstdint>

#include "Engine/cSingleton.h"

class cSuppliesControl : public Engine::cSingleton<cSuppliesControl> {
 public:
  static constexpr int kTypeCount = 10;

  // Reads the prices. An entry of the file is the supply its "name" names
  // (one without a name: the supply of its place, 0..9). A price that is
  // missing, no whole number or outside 1..1000000, a supply with no entry
  // and a file that is missing or holds no entry give the built-in price,
  // each with one "(WW) " line; an entry naming no supply, or one already
  // priced, is left out with one.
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
