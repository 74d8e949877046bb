// GameAppLink: what the battle asks of the application, which stands above
// it: the analytics place, the progress backup, the advertisement state and
// the report of a spent supply. The application fills the hooks when it
// makes the battle screen; an empty hook does nothing.
#pragma once

#include <functional>

struct GameAppLink {
  std::function<void(int place, int detail)> setEventPlace;
  std::function<void()> runBackup;
  std::function<void()> updateAdsState;
  std::function<void()> resetAdsState;
  std::function<void(int counterKey)> reportSupplyUse;
};

GameAppLink& gameAppLink();
