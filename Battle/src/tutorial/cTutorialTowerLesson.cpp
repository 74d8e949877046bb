#include "Battle/tutorial/cTutorialTowerLesson.h"

#include "Battle/towers/cTowerBase.h"
#include "LessonBattle.h"
#include "TutorialSteps.h"
#include "Widgets/cToolTip.h"

cTowerBase* cTutorialTowerLesson::getTargetTower() const {
  return lesson_battle::liveTower(m_target_tower);
}

void cTutorialTowerLesson::setTargetTower(cTowerBase* tower, cTowerInfo* panel) {
  m_state = 0;
  m_target_tower = tower ? tower->getTargetId() : -1;
  if (tower) {
    tower->setGlow(true);
    m_hold.begin();
    // The tower where it stands on the screen now: a new window size moves
    // it. The balloon leaves the panel that opens around it and the other
    // towers in view.
    m_hold.pointAround([id = m_target_tower](ToolTipTarget& around) {
      cTowerBase* target = lesson_battle::liveTower(id);
      if (!target) return false;
      around.target = tutorial_steps::towerScreenRect(target);
      tutorial_steps::keepTowerSurroundingsClear(around, target);
      return true;
    });
  } else {
    m_hold.end();
  }
  m_tower_info = panel;
}

void cTutorialTowerLesson::letBattleGoWhenUnaffordable() {
  cTowerBase* target = getTargetTower();
  if (m_hold.isHolding() && target && !canPayFor(*target)) m_hold.end();
}

void cTutorialTowerLesson::onTowerRemoved(const cTowerBase* tower) {
  if (tower && getTargetTower() == tower) setTargetTower(nullptr, nullptr);
}
