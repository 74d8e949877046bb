/*
 * Plugs the tower panel and the health bars into the hooks of the shared TowerBattleLink, through
 * which the towers code reaches them. The lambdas keep raw pointers, so disconnectTowerHud must
 * run before either object is destroyed.
 */
#include "BattleUi/TowerHud.h"

#include "BattleUi/cHealthBar.h"
#include "BattleUi/cTowerInfo.h"
#include "Towers/TowerBattleLink.h"

void connectTowerHud(cTowerInfo* panel, cHealthBar* bars) {
  TowerBattleLink& link = towerBattleLink();
  link.selectTower = [panel](cTowerBase* tower) { panel->setTower(tower); };
  link.updateInfoPanel = [panel](float dt, bool& pressed) { return panel->update(dt, &pressed); };
  link.drawRangeCircle = [panel] { panel->updateRangeCircle(); };
  // Despite its drawing name, this hook runs the panel's button handling.
  link.drawInfoPanel = [panel] { panel->handleButtons(); };
  link.drawTowerBars = [bars](const std::list<cTowerBase*>& towers, int selectedId) {
    bars->drawTowerBars(towers, selectedId);
  };
  link.drawReloadBar = [bars](const Engine::cVector2& position, float fraction) {
    bars->drawTowerBar(position, fraction);
  };
  // The anchor is only a scratch argument; the hook passes on the call's return value.
  link.experienceBarStart = [bars] {
    Engine::cVector2 anchor;
    return bars->getExperienceMaxBarAnchor(anchor);
  };
}

void disconnectTowerHud() {
  TowerBattleLink& link = towerBattleLink();
  link.selectTower = nullptr;
  link.updateInfoPanel = nullptr;
  link.drawRangeCircle = nullptr;
  link.drawInfoPanel = nullptr;
  link.drawTowerBars = nullptr;
  link.drawReloadBar = nullptr;
  link.experienceBarStart = nullptr;
}
