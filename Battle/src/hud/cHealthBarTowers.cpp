// The bars of a tower of the field, kept apart from the rest of cHealthBar so
// that owners drawing only enemy or construction bars do not link the towers.
#include "Battle/hud/cHealthBar.h"
#include "Progress/cNode.h"
#include "Progress/cPerks.h"
#include "Battle/towers/cTowerBase.h"

cHealthBar::TowerBarValues cHealthBar::valuesOf(cTowerBase& tower) {
  TowerBarValues v;
  v.position = tower.getPosition();
  v.healthPercent = tower.getHealthPercent();
  v.repairCost = tower.getRepairCost();
  v.hasType = tower.getType() != -1;
  v.readyToUpgrade = tower.isReadyToUpgrade() || tower.isLevelUpToMaxPending();
  v.level = static_cast<int>(tower.getLevel());
  v.experience = tower.getExperience();
  if (const cNode* node = tower.getNode()) {
    if (const cPerks* perks = cPerks::getInstance())
      v.rankIcon =
          perks->getRankIcon(node->getIconName().c_str(), tower.getHeroProperties().m_world, 0);
    v.experienceLow = node->getExperienceForLevel(v.level);
    v.experienceHigh = node->getExperience(tower.getLevel());
    v.topOfTree = v.level >= 2 && !node->getChild(0) && !node->getChild(1);
  }
  return v;
}

void cHealthBar::drawTowerBars(cTowerBase* tower, bool selected) {
  if (tower) drawTowerBars(valuesOf(*tower), selected);
}

// Layer by layer over all towers, so that the pictures of one kind (rank
// icons, health bars) go to the device in one batch instead of alternating.
void cHealthBar::drawTowerBars(const std::list<cTowerBase*>& towers, int selectedId) {
  m_towerValues.clear();
  for (cTowerBase* tower : towers)
    if (tower) m_towerValues.emplace_back(valuesOf(*tower), tower->getTargetId() == selectedId);
  for (int layer = 0; layer < kTowerBarLayers; ++layer)
    for (const auto& [values, selected] : m_towerValues) drawTowerBarLayer(values, selected, layer);
}
