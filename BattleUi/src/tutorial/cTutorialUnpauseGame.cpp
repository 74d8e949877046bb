/*
 * Lights the pause button when the game is paused with at least one tower standing, and ends once
 * the pause is released.
 */
#include "BattleUi/tutorial/cTutorialUnpauseGame.h"

#include "BattleUi/TutorialBattleLink.h"
#include "Progress/cGameState.h"

void cTutorialUnpauseGame::update(float dt) {
  if (m_state == kStateFinished || !tutorial_link::battleLoaded()) return;
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  const TutorialBattleLink& link = tutorialBattleLink();
  if (m_state == 0) {
    if (tutorial_link::towerCount() == 0) return;
    m_pause_seen = state->m_paused;
    // Past this line m_pause_seen is true, so in state 1 the inequality means the game runs again.
    if (!m_pause_seen) return;
    if (link.highlightPauseButton) link.highlightPauseButton(true);
    m_state = 1;
  } else if (m_state == 1 && state->m_paused != m_pause_seen) {
    if (link.highlightPauseButton) link.highlightPauseButton(false);
    m_state = kStateFinished;
  }
}
