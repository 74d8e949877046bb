/*
 * Moves the glow from the target tower to the panel's upgrade buttons once that tower is selected,
 * then waits for an upgrade. The end comes from onTowerUpgraded or, in state 1, from update
 * finding a selected tower whose level is not 0.
 */
#include "BattleUi/tutorial/cTutorialTowerUpgrade.h"

#include "BattleUi/TutorialBattleLink.h"
#include "Towers/cTowerBase.h"
#include "TutorialSteps.h"

void cTutorialTowerUpgrade::onTowerUpgraded() {
  if (!m_tower_info) return;
  cTowerBase* selected = tutorial_link::selectedTower(m_tower_info);
  m_target_tower = selected ? selected->getTargetId() : -1;
  const TutorialBattleLink& link = tutorialBattleLink();
  // A selected tower proves that m_tower_info passed livePanel, so it can be handed on directly.
  if (selected && link.setUpgradeGlow) link.setUpgradeGlow(m_tower_info, false);
  m_state = kStateFinished;
}

void cTutorialTowerUpgrade::update(float dt) {
  if (!tutorial_link::inBattleMode()) {
    if (m_state == 1) {
      m_target_tower = -1;
      m_state = 0;
    }
    return;
  }
  const TutorialBattleLink& link = tutorialBattleLink();
  cTowerInfo* panel = tutorial_link::livePanel(m_tower_info);
  if (m_state == 0) {
    cTowerBase* target = getTargetTower();
    // A null panel gives no selected tower, so past this test panel is non-null.
    if (!target || target != tutorial_link::selectedTower(panel)) return;
    target->setGlow(false);
    if (link.setUpgradeGlow) link.setUpgradeGlow(panel, true);
    m_state = 1;
  } else if (m_state == 1) {
    // Whichever tower is selected now counts.
    cTowerBase* selected = tutorial_link::selectedTower(panel);
    m_target_tower = selected ? selected->getTargetId() : -1;
    // A target going from level 0 to 1 ends the lesson, and so does selecting another tower
    // already at level 1.
    if (!selected || selected->getLevel() == 0) return;
    if (link.setUpgradeGlow) link.setUpgradeGlow(panel, false);
    m_state = kStateFinished;
  }
}
