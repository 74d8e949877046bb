// cSupplyButtonWithCounter: a price button for a supply the player keeps in
// stock; beside the price it shows how many the game state says the player
// owns (the "counter" font element of its layout). The counter changes only
// when the owner calls updateCounter.
//
// The counter element may carry "format", a text key whose translation holds
// one "%d" for the count (for instance "%d left"); without it the count is
// shown in plain decimal. The owner marks the button spent when the supply
// cannot be used: it then looks disabled (its "disabled" picture, its tag
// greyed) but still takes presses, so that the owner can say why nothing
// happens instead of staying silent.
#pragma once

#include <cstdint>
#include <string>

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
  // A spent button shows its disabled picture whatever the pointer does.
  void updateVisual() override;
  // Shows the stored count of that supply key (0 when none is stored); keys
  // outside 28 .. 33, a missing game state or a missing counter do nothing.
  void updateCounter(const int& key);

  void setSpent(bool spent);
  bool isSpent() const { return m_spent; }

  gfxFont* getCounterText() const { return m_counterText; }

 protected:
  gfxFont* m_counterText = nullptr;
  // The counter's "format" key, untranslated; empty: plain decimal.
  std::wstring m_counterFormat;
  bool m_spent = false;
};
