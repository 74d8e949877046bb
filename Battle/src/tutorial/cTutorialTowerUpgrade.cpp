/*
 * Leads the player to a first tower upgrade: the target glows until it is selected, then the
 * panel's upgrade glow takes over. From then on the target follows the selection, and the lesson
 * finishes on onTowerUpgraded() or when the selected tower is above level 0.
 */
#include "Battle/tutorial/cTutorialTowerUpgrade.h"

#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "TutorialSteps.h"

cTutorialTowerUpgrade::~cTutorialTowerUpgrade() {
  if (m_state == kStateFinished) return;
  if (cTowerBase* target = getTargetTower()) target->setGlow(false);
  if (cTowerInfo* panel = lesson_battle::livePanel(m_tower_info)) panel->setUpgradeGlow(false);
}

void cTutorialTowerUpgrade::onTowerUpgraded() {
  // Until setTargetTower() has supplied a panel, the news is ignored and the lesson stays
  // unfinished.
  if (!m_tower_info) return;
  cTowerBase* selected = lesson_battle::selectedTower(m_tower_info);
  m_target_tower = selected ? selected->getTargetId() : -1;
  if (selected) m_tower_info->setUpgradeGlow(false);
  m_state = kStateFinished;
  m_hold.end();
}

bool cTutorialTowerUpgrade::canPayFor(cTowerBase& tower) const {
  const cGameState* state = cGameState::getInstance();
  const int money = state ? state->getMoney() : 0;
  // A tower without a node counts as unaffordable, which makes letBattleGoWhenUnaffordable() end
  // the hold.
  return tower.getNode() && money >= tower.getNode()->getPrice(1);
}

void cTutorialTowerUpgrade::update(float dt) {
  if (!lesson_battle::inBattleMode()) {
    if (m_state == 1) {
      m_target_tower = -1;
      m_state = 0;
    }
    return;
  }
  m_hold.update();
  letBattleGoWhenUnaffordable();
  cTowerInfo* panel = lesson_battle::livePanel(m_tower_info);
  if (m_state == 0) {
    cTowerBase* target = getTargetTower();
    if (!target || target != lesson_battle::selectedTower(panel)) return;
    target->setGlow(false);
    panel->setUpgradeGlow(true);
    m_state = 1;
  } else if (m_state == 1) {
    // Whichever tower is selected now counts.
    cTowerBase* selected = lesson_battle::selectedTower(panel);
    // If the lesson lit one tower and the player selects another already at level 1, that one
    // becomes the target and the lesson finishes. With nothing selected the target is -1 and the
    // lesson keeps waiting.
    m_target_tower = selected ? selected->getTargetId() : -1;
    if (!selected || selected->getLevel() == 0) return;
    panel->setUpgradeGlow(false);
    m_state = kStateFinished;
    m_hold.end();
  }
}
