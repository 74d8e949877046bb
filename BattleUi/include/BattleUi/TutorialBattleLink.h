// TutorialBattleLink: what the tutorial's battle lessons need of the battle,
// its towers bar, its tower info panel and the application, as hooks that
// the battle screen fills while a battle is loaded (and empties when it
// unloads). An empty hook answers "none": no battle, no dialog, no panel,
// no position; an action without a hook does nothing. The lessons reach the
// towers and the towers manager (cTowersManager) directly, and name a tower
// of the field by its target id, so a tower gone is simply not found.
#pragma once

#include <functional>

#include "Engine/cVector2.h"

class cPanZoom;
class cTowerBase;
class cTowerInfo;
class cWorld;

struct TutorialBattleLink {
  // The application's current mode (3 is the battle); filled by the application.
  std::function<int()> currentMode;

  // The battle ------------------------------------------------------------------
  // A battle is loaded.
  std::function<bool()> isBattleLoaded;
  // The mission-over screen or another battle dialog is up.
  std::function<bool()> hasOpenDialog;
  std::function<void(bool on)> setPause;
  // Highlight of the pause (speed-up) button; on also asks for tip 2 (9).
  std::function<void(bool on)> highlightPauseButton;
  std::function<void(bool on)> highlightSpeedUpButton;
  std::function<cWorld*()> world;
  std::function<cPanZoom*()> panZoom;

  // The towers bar --------------------------------------------------------------
  // Screen centre of the tower icon of the slot button (0 is the first).
  std::function<bool(int slot, Engine::cVector2* out)> slotButtonPosition;
  // Screen position of hero slot 1; false when the bar has no hero slot.
  std::function<bool(Engine::cVector2* out)> firstHeroSlotPosition;
  // The hero slot under the point previews the tower; a point on no slot
  // clears every preview. True when a slot lay under the point.
  std::function<bool(cTowerBase* tower, const Engine::cVector2& point)> dropTowerOnSlot;
  // The player has put a tower from the field into a hero slot.
  std::function<bool()> heroTowerPlaced;
  // Hero-slot panel slide: state (0 start, 1 moving out, 2 at target, 3
  // moving back, 4 halted) and the requests; the towers panel's request back.
  std::function<int()> heroPanelState;
  std::function<void()> heroPanelToTarget;
  std::function<void()> heroPanelToStart;
  std::function<void()> towersPanelToTarget;
  std::function<void()> towersPanelToStart;

  // The tower info panel --------------------------------------------------------
  // The battle's panel; null when none.
  std::function<cTowerInfo*()> towerInfo;
  std::function<cTowerBase*(cTowerInfo* panel)> selectedTower;
  std::function<void(cTowerInfo* panel, bool on)> setUpgradeGlow;
  std::function<void(cTowerInfo* panel, bool on)> setRepairGlow;
};

TutorialBattleLink& tutorialBattleLink();

// Answers through the hooks, "none" without them.
namespace tutorial_link {
constexpr int kBattleMode = 3;
bool battleLoaded();
bool battleHasOpenDialog();
bool inBattleMode();
// Towers on the field (the towers manager's list).
int towerCount();
// The tower of the field with that target id, or null.
cTowerBase* liveTower(int targetId);
// The battle's tower panel when it is `panel` (so a panel of an unloaded
// battle is never touched), else null.
cTowerInfo* livePanel(cTowerInfo* panel);
cTowerBase* selectedTower(cTowerInfo* panel);
cWorld* world();
cPanZoom* panZoom();
// The world point in screen coordinates; unchanged without a camera.
Engine::cVector2 toScreen(Engine::cVector2 worldPoint);
}  // namespace tutorial_link
