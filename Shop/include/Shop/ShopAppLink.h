// What the shop needs of the application, which stands above it: filled by
// the application when it makes the shop screen. An empty hook does nothing
// (and answers "no battle").
#pragma once

#include <functional>

struct ShopAppLink {
  // Leaves the shop towards the screen it was opened over, unloading the
  // shop only.
  std::function<void()> returnToModeBehind;
  // Leaves the shop (and the battle behind it) for the mission selection.
  std::function<void()> switchToMissionSelection;
  // The shop stands over a loaded battle screen.
  std::function<bool()> hasBattle;
  // The analytics place (2: a wave) and its detail.
  std::function<void(int place, int detail)> setEventPlace;
  std::function<void()> resetAdsState;
};

void setShopAppLink(const ShopAppLink& link);
const ShopAppLink& getShopAppLink();
