/*
 * Leads the player to repair a damaged tower: the tower glows until it is selected, then the
 * panel's repair glow takes over. The lesson finishes through onTowerRepaired() or when update()
 * finds the selected target at full health, and both ways release the battle hold.
 */
#include "Battle/tutorial/cTutorialTowerRepair.h"

#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"
#include "TutorialSteps.h"

cTutorialTowerRepair::~cTutorialTowerRepair() {
  // A finished lesson has already put out its glows.
  if (m_state == kStateFinished) return;
  if (cTowerBase* target = getTargetTower()) target->setGlow(false);
  setRepairGlow(false);
}

void cTutorialTowerRepair::setRepairGlow(bool on) const {
  if (cTowerInfo* panel = lesson_battle::livePanel(m_tower_info)) panel->setRepairGlow(on);
}

void cTutorialTowerRepair::onTowerRepaired() {
  if (cTowerBase* target = getTargetTower()) target->setGlow(false);
  setRepairGlow(false);
  m_state = kStateFinished;
  m_hold.end();
}

bool cTutorialTowerRepair::canPayFor(cTowerBase& tower) const {
  const cGameState* state = cGameState::getInstance();
  const int money = state ? state->getMoney() : 0;
  return money >= tower.getRepairCost();
}

void cTutorialTowerRepair::update(float dt) {
  if (!lesson_battle::inBattleMode()) {
    if (m_state == 1) {
      // Leaving battle mode midway drops the target, so the lesson starts over only when
      // setTargetTower() names a new tower.
      m_target_tower = -1;
      m_state = 0;
    }
    return;
  }
  m_hold.update();
  letBattleGoWhenUnaffordable();
  cTowerBase* target = getTargetTower();
  cTowerBase* selected = lesson_battle::selectedTower(m_tower_info);
  if (m_state == 0) {
    if (!target || target != selected) return;
    target->setGlow(false);
    setRepairGlow(true);
    m_state = 1;
  } else if (m_state == 1) {
    if (!target || !lesson_battle::livePanel(m_tower_info)) return;
    // The glow belongs to the target alone: selecting another tower puts it out, and selecting the
    // target again brings it back.
    setRepairGlow(target == selected);
    if (target == selected && target->getHealthPercent() == 100) {
      setRepairGlow(false);
      m_state = kStateFinished;
      m_hold.end();
    }
  }
}
