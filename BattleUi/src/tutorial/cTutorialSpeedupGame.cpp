/*
 * Teaches the speed-up button once the unpause lesson has been shown. State 0 waits for a tower
 * and a running game, then lights the button; state 1 waits for m_speedUp, puts the light out and
 * finishes.
 */
#include "BattleUi/tutorial/cTutorialSpeedupGame.h"

#include "BattleUi/TutorialBattleLink.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

void cTutorialSpeedupGame::update(float dt) {
  if (m_state == kStateFinished || !tutorial_link::battleLoaded()) return;
  cTutorialManager* tutorials = getTutorialManager();
  cGameState* state = cGameState::getInstance();
  if (!tutorials || !state || !tutorials->isTutorialShown(cTutorialManager::kUnpause)) return;
  const TutorialBattleLink& link = tutorialBattleLink();
  if (m_state == 0) {
    if (tutorial_link::towerCount() == 0 || state->m_paused) return;
    if (link.highlightSpeedUpButton) link.highlightSpeedUpButton(true);
    // If speed-up is already on, the next update ends the lesson.
    m_state = 1;
  } else if (m_state == 1 && state->m_speedUp) {
    if (link.highlightSpeedUpButton) link.highlightSpeedUpButton(false);
    m_state = kStateFinished;
  }
}
