// TowerBattleLink: what the towers need of the battle screen and its HUD:
// the tower info panel, the confirmation dialogs, the pause, the supplies,
// the shop request, the hero slots of the towers bar and the bars drawn over
// towers. The battle screen fills the hooks when it wires its parts; an
// empty hook does nothing and answers "none" (no panel action, no dialog, no
// supplies, no towers bar).
#pragma once

#include <functional>
#include <list>

#include "Engine/cVector2.h"

class cTowerBase;

struct TowerBattleLink {
  // The panel shows this tower (null: none). Called whenever the towers
  // manager's selection changes.
  std::function<void(cTowerBase* tower)> selectTower;
  // One frame of the panel: the pressed button's action code (0 none,
  // 1..9) and whether the pointer press belonged to the panel.
  std::function<int(float dt, bool& pressed)> updateInfoPanel;
  // The not-enough-money dialog offering `starsPrice` stars for `moneyPrice`.
  std::function<void(int moneyPrice, int starsPrice, std::function<void()> confirm,
                     std::function<void()> cancel)>
      showNotEnoughDialog;
  std::function<void()> showSellConfirmation;
  std::function<void(bool paused)> setPause;
  // Supplies of the battle (ids 28..33).
  std::function<int(int id)> consumableCount;
  std::function<void(int id, int amount)> spendConsumable;
  std::function<void()> spendResurrection;
  // Leave for the shop at the battle's next update.
  std::function<void()> requestShop;
  // 0 playing, 2 mission completed, other values the battle's menus.
  std::function<int()> battleState;
  // Whether the towers bar exists (a dragged tower is placed only then).
  std::function<bool()> hasTowersBar;
  // Hero slots of the towers bar, given the pointer's screen position.
  std::function<bool(cTowerBase* tower, const Engine::cVector2& screen)> dropTowerOnSlot;
  std::function<bool(cTowerBase* tower, const Engine::cVector2& screen)> placeTowerInSlot;
  std::function<void()> rebuildHeroSlots;
  std::function<void()> reloadHeroSlots;
  // A tutorial step of that type (6 upgrade, 7 repair) now points at the
  // tower, or is told the tower was upgraded or repaired (tower null).
  std::function<void(int type, cTowerBase* tower)> tutorialTower;
  // Drawing over the towers.
  std::function<void(const Engine::cVector2& position, float fraction)> drawReloadBar;
  // The bars of every tower; the one with the target id `selectedId` shows
  // as selected.
  std::function<void(const std::list<cTowerBase*>& towers, int selectedId)> drawTowerBars;
  std::function<void()> drawRangeCircle;
  std::function<void()> drawInfoPanel;
  // Offset of the start of a tower's experience bar from the tower.
  std::function<Engine::cVector2()> experienceBarStart;
};

TowerBattleLink& towerBattleLink();
