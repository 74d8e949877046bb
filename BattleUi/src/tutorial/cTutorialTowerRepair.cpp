/*
 * Walks the player from a damaged tower to the repair button. State 0 waits until the target is
 * the selected tower, then moves the glow from tower to button; state 1 ends at full health, and
 * onTowerRepaired ends the lesson from either state.
 */
#include "BattleUi/tutorial/cTutorialTowerRepair.h"

#include "BattleUi/TutorialBattleLink.h"
#include "Towers/cTowerBase.h"
#include "TutorialSteps.h"

cTutorialTowerRepair::~cTutorialTowerRepair() {
  if (m_state == kStateFinished) return;
  if (cTowerBase* target = getTargetTower()) target->setGlow(false);
  setRepairGlow(false);
}

void cTutorialTowerRepair::setRepairGlow(bool on) const {
  cTowerInfo* panel = tutorial_link::livePanel(m_tower_info);
  const TutorialBattleLink& link = tutorialBattleLink();
  if (panel && link.setRepairGlow) link.setRepairGlow(panel, on);
}

void cTutorialTowerRepair::onTowerRepaired() {
  if (cTowerBase* target = getTargetTower()) target->setGlow(false);
  setRepairGlow(false);
  m_state = kStateFinished;
}

void cTutorialTowerRepair::update(float dt) {
  if (!tutorial_link::inBattleMode()) {
    if (m_state == 1) {
      // Id -1 names no tower, so after leaving battle mode the lesson waits for a new target.
      m_target_tower = -1;
      m_state = 0;
    }
    return;
  }
  cTowerBase* target = getTargetTower();
  cTowerBase* selected = tutorial_link::selectedTower(m_tower_info);
  if (m_state == 0) {
    // Without the null test, no target and no selection would compare equal.
    if (!target || target != selected) return;
    target->setGlow(false);
    setRepairGlow(true);
    m_state = 1;
  } else if (m_state == 1) {
    if (!target || !tutorial_link::livePanel(m_tower_info)) return;
    // Set on each update, so the button goes dark while another tower is selected and lights again
    // on return.
    setRepairGlow(target == selected);
    if (target == selected && target->getHealthPercent() == 100) {
      setRepairGlow(false);
      m_state = kStateFinished;
    }
  }
}
