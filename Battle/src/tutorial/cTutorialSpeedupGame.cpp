#include "Battle/tutorial/cTutorialSpeedupGame.h"

#include "Battle/cGame.h"
#include "Battle/tutorial/cLessonHold.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

void cTutorialSpeedupGame::update(float dt) {
  cGame* game = getGame();
  if (m_state == kStateFinished || !game) return;
  cTutorialManager* tutorials = getTutorialManager();
  cGameState* state = cGameState::getInstance();
  if (!tutorials || !state || !tutorials->isTutorialShown(cTutorialManager::kUnpause)) return;
  if (m_state == 0) {
    if (lesson_battle::towerCount() == 0) {
      // A battle that waits paused with nothing built yet (a retried or a
      // later mission) is told how to go on, unless the first lesson, not yet
      // done, shows its hand the way to build.
      const bool handShows = !tutorials->isTutorialShown(cTutorialManager::kTowerDeployment);
      light(*game,
            state->m_paused && !handShows && !cLessonHold::isAnyHolding() ? kPauseButton : kNone);
      return;
    }
    m_state = 1;
  } else if (state->m_speedUp) {
    light(*game, kNone);
    m_state = kStateFinished;
    return;
  }
  if (!state->m_paused)
    light(*game, kSpeedUpButton);
  else
    light(*game, cLessonHold::isAnyHolding() ? kNone : kPauseButton);
}

void cTutorialSpeedupGame::light(cGame& game, Lit lit) {
  if (lit == m_lit) return;
  if (m_lit == kPauseButton) game.highlightPauseButton(false);
  if (m_lit == kSpeedUpButton) game.highlightSpeedUpButton(false);
  if (lit == kPauseButton) game.highlightPauseButton(true);
  if (lit == kSpeedUpButton) game.highlightSpeedUpButton(true);
  m_lit = lit;
}
