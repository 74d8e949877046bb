// cSupplyButtonWithCounter: a price button for a supply the player keeps in
// stock; beside the price it shows how many the game state says the player
// owns (the "counter" font element of its layout). The counter changes only
// when the owner calls updateCounter.
#pragma once

#include <cstdint>

#include "Widgets/cPriceButton.h"

class cSupplyButtonWithCounter : public cPriceButton {
 public:
  // Supply counters are the game-state keys 28 .. 33.
  static constexpr int kFirstCounterKey = 28;
  static constexpr int kLastCounterKey = 33;

  cSupplyButtonWithCounter(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cSupplyButtonWithCounter() override;

  // The price button, then the counter (outside the price glow).
  void draw() override;
  // Shows the stored count of that supply key (0 when none is stored); keys
  // outside 28 .. 33, a missing game state or a missing counter do nothing.
  void updateCounter(const int& key);

  gfxFont* getCounterText() const { return m_counterText; }

 protected:
  gfxFont* m_counterText = nullptr;
};
