// The towers manager's drawing passes: platforms and the range circle, the
// towers' pictures pass by pass with their reload bars, the bars over
// towers, the floating tower and the tower panel.
#include "Battle/hud/cHealthBar.h"
#include "Battle/hud/cTowerInfo.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Progress/cFloatedTower.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"

void cTowersManager::drawPlatforms() {
  cTowerBase* selected = getSelectedTower();
  for (cTowerBase* tower : m_towers)
    if (tower != selected) tower->drawPlatform(1.0f);
  if (getFloatingTower()) return;
  if (m_panel) m_panel->updateRangeCircle();
  if (selected && !isDeadTower(selected)) selected->drawPlatform(1.0f);
}

void cTowersManager::drawTowerLayers() {
  // Each pass's pictures over all towers, then their reload bars, so that
  // the bars do not split the towers' batches tower by tower.
  // The burning towers' flames (the last pass) go out as one particle group.
  for (std::uint32_t pass = 0; pass < 4; ++pass) {
    if (pass == 3) cExplodingManager::beginDrawGroup();
    for (cTowerBase* tower : m_towers) tower->drawLayerPictures(pass, 1.0f);
    if (pass == 3) cExplodingManager::endDrawGroup();
    for (cTowerBase* tower : m_towers) tower->drawReloadBar();
  }
  if (m_bars) m_bars->drawTowerBars(m_towers, m_selectedTower);
}

void cTowersManager::drawFloatingTower() {
  cTowerBase* tower = getFloatingTower();
  if (!tower) return;
  m_panelTower = tower->getTargetId();
  if (m_panel) m_panel->setTower(tower);
  if (!m_floatingTower->isShown()) return;
  if (m_panel) m_panel->updateRangeCircle();
  m_floatingTower->draw();
}

void cTowersManager::drawInfoPanel() {
  if (!getFloatingTower() && m_panel) m_panel->handleButtons();
}
