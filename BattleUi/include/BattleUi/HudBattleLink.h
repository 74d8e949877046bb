// HudBattleLink: what the battle HUD needs of the application around the
// battle, filled by the battle screen. An empty hook does nothing.
#pragma once

#include <functional>

struct HudBattleLink {
  // The in-game menu's exit button: ask the player to confirm leaving.
  std::function<void()> showExitConfirmation;
};

HudBattleLink& hudBattleLink();
