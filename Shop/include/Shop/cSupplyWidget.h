// cSupplyWidget: one supply of the shop's supplies column. Shows whether the
// player has unlocked the supply (coloured or grey icon), its price in coins
// and the owned count, and sells one more on a click of "buy"; a locked
// supply is unlocked free by the same click. A chest bought or unlocked is
// saved first and then asks the roulette for itself by name. The auto-repair
// widget leads the supplies tutorial (glowing "buy", green background).
//
// A "type" naming no supply makes an inert widget (no price, no purchase),
// warned about at load; a negative price is not for sale.
#pragma once

#include <cstdint>
#include <string>

#include "Gui/union/guiUnion.h"

class cSupplyWidget : public guiUnion {
 public:
  static constexpr int kNoSupply = 10;
  static constexpr int kTutorialType = 9;

  cSupplyWidget(std::int32_t id, Engine::iXML* node);

  std::int32_t update(float elapsed) override;
  // Sells one unit, or unlocks a locked supply.
  virtual void buy();
  // The price while unlocked, else 0.
  int getCurrentPrice() const;

  int getSupplyType() const { return m_supplyType; }
  const std::string& getUnlockEffect() const { return m_unlockEffect; }

 private:
  bool isKnownType() const { return m_supplyType >= 0 && m_supplyType < kNoSupply; }

  int m_supplyType = kNoSupply;
  std::string m_unlockEffect;
  std::uint32_t m_color = 0;
  std::uint32_t m_addColor = 0;
};
