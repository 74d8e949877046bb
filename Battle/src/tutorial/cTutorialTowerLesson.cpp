#include "Battle/tutorial/cTutorialTowerLesson.h"

#include "Battle/towers/cTowerBase.h"
#include "LessonBattle.h"
#include "TutorialSteps.h"

cTowerBase* cTutorialTowerLesson::getTargetTower() const {
  return lesson_battle::liveTower(m_target_tower);
}

void cTutorialTowerLesson::setTargetTower(cTowerBase* tower, cTowerInfo* panel) {
  m_state = 0;
  m_target_tower = tower ? tower->getTargetId() : -1;
  if (tower) {
    tower->setGlow(true);
    m_hold.begin();
    m_hold.pointAt(lesson_battle::toScreen(tower->getPosition()));
  } else {
    m_hold.end();
  }
  m_tower_info = panel;
}

void cTutorialTowerLesson::onTowerRemoved(const cTowerBase* tower) {
  if (tower && getTargetTower() == tower) setTargetTower(nullptr, nullptr);
}

void cTutorialTowerLesson::onBattleUnloaded() {
  m_hold.forget();
  m_target_tower = -1;
  m_tower_info = nullptr;
  if (m_state != kStateFinished) m_state = 0;
}
