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

int cLessonHold::s_holding = 0;

void cLessonHold::setHolding(bool holding) {
  if (holding == m_holding) return;
  m_holding = holding;
  s_holding += holding ? 1 : -1;
}

void cLessonHold::begin() {
  setHolding(battlePaused());
  m_around = nullptr;
}

void cLessonHold::pointAround(TargetSource where) {
  m_around = std::move(where);
  if (m_holding)
    update();
  else
    askTip();
}

void cLessonHold::askTip() {
  ToolTipTarget around;
  if (m_around && m_around(around)) tutorial_steps::requestTip(m_tip, around, false);
}

void cLessonHold::update() {
  if (!m_holding) return;
  if (!battlePaused()) {
    // The player resumed the battle: the words have done their work.
    setHolding(false);
    releaseTip();
    return;
  }
  cToolTip* tips = cToolTip::getInstance();
  if (!tips || !m_around) return;
  tips->holdTip(m_tip);
  // Asked again, where its subject stands now, after the in-game menu or a
  // new window size took it away; not over a dialog, whose buttons it would
  // cover.
  if (!tutorial_steps::tipPending(m_tip) && !lesson_battle::battleHasOpenDialog()) askTip();
}

void cLessonHold::end() {
  if (!m_holding) return;
  setHolding(false);
  releaseTip();
  if (battlePaused())
    if (cGame* game = getGame()) game->setPause(false);
}

void cLessonHold::forget() {
  if (m_holding) releaseTip();
  setHolding(false);
  m_around = nullptr;
}

void cLessonHold::releaseTip() {
  if (cToolTip* tips = cToolTip::getInstance()) tips->releaseTip(m_tip);
}
