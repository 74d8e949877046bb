#include "BattleUi/tutorial/cTutorialTowerRepair.h"

#include "BattleUi/TutorialBattleLink.h"
#include "Towers/cTowerBase.h"
#include "TutorialSteps.h"

cTutorialTowerRepair::~cTutorialTowerRepair() {
  if (m_state == kStateFinished) return;
  if (cTowerBase* target = getTargetTower()) target->setGlow(false);
  setRepairGlow(false);
}

cTowerBase* cTutorialTowerRepair::getTargetTower() const {
  return tutorial_link::liveTower(m_target_tower);
}

void cTutorialTowerRepair::setRepairGlow(bool on) const {
  cTowerInfo* panel = tutorial_link::livePanel(m_tower_info);
  const TutorialBattleLink& link = tutorialBattleLink();
  if (panel && link.setRepairGlow) link.setRepairGlow(panel, on);
}

void cTutorialTowerRepair::setTargetTower(cTowerBase* tower, cTowerInfo* panel) {
  m_state = 0;
  m_target_tower = tower ? tower->getTargetId() : -1;
  if (tower) {
    tower->setGlow(true);
    tutorial_steps::requestTip(kTip, tutorial_link::toScreen(tower->getPosition()), false);
  }
  m_tower_info = panel;
}

void cTutorialTowerRepair::onTowerRepaired() {
  if (cTowerBase* target = getTargetTower()) target->setGlow(false);
  setRepairGlow(false);
  m_state = kStateFinished;
}

void cTutorialTowerRepair::update(float dt) {
  if (!tutorial_link::inBattleMode()) {
    if (m_state == 1) {
      m_target_tower = -1;
      m_state = 0;
    }
    return;
  }
  cTowerBase* target = getTargetTower();
  cTowerBase* selected = tutorial_link::selectedTower(m_tower_info);
  if (m_state == 0) {
    if (!target || target != selected) return;
    target->setGlow(false);
    setRepairGlow(true);
    m_state = 1;
  } else if (m_state == 1) {
    if (!target || !tutorial_link::livePanel(m_tower_info)) return;
    setRepairGlow(target == selected);
    if (target == selected && target->getHealthPercent() == 100) {
      setRepairGlow(false);
      m_state = kStateFinished;
    }
  }
}

void cTutorialTowerRepair::onTowerRemoved(const cTowerBase* tower) {
  if (tower && getTargetTower() == tower) setTargetTower(nullptr, nullptr);
}

void cTutorialTowerRepair::onBattleUnloaded() {
  m_target_tower = -1;
  m_tower_info = nullptr;
  if (m_state != kStateFinished) m_state = 0;
}
