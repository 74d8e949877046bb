#include "Battle/tutorial/cLessonHold.h"

#include "Battle/cGame.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"
#include "TutorialSteps.h"
#include "Widgets/cToolTip.h"

namespace {
bool battlePaused() {
  const cGameState* state = cGameState::getInstance();
  return lesson_battle::battleLoaded() && state && state->m_paused;
}
}  // namespace

void cLessonHold::begin() {
  m_holding = battlePaused();
  m_hasPoint = false;
}

void cLessonHold::pointAt(const Engine::cVector2& point) {
  m_point = point;
  m_hasPoint = true;
  if (m_holding)
    update();
  else
    tutorial_steps::requestTip(m_tip, point, false);
}

void cLessonHold::update() {
  if (!m_holding) return;
  if (!battlePaused()) {
    // The player resumed the battle: the words have done their work.
    m_holding = false;
    releaseTip();
    return;
  }
  cToolTip* tips = cToolTip::getInstance();
  if (!tips || !m_hasPoint) return;
  tips->holdTip(m_tip);
  // Asked again after the in-game menu or a new window size took it away;
  // not over a dialog, whose buttons it would cover.
  if (!tutorial_steps::tipPending(m_tip) && !lesson_battle::battleHasOpenDialog())
    tutorial_steps::requestTip(m_tip, m_point, false);
}

void cLessonHold::end() {
  if (!m_holding) return;
  m_holding = false;
  releaseTip();
  if (battlePaused())
    if (cGame* game = getGame()) game->setPause(false);
}

void cLessonHold::forget() {
  if (m_holding) releaseTip();
  m_holding = false;
  m_hasPoint = false;
}

void cLessonHold::releaseTip() {
  if (cToolTip* tips = cToolTip::getInstance()) tips->releaseTip(m_tip);
}
