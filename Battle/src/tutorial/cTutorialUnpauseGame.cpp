/*
 * Lights the pause button once a tower stands in a paused battle, then puts it out and finishes
 * when the pause ends; while the battle runs unpaused, state 0 keeps waiting.
 */
#include "Battle/tutorial/cTutorialUnpauseGame.h"

#include "Battle/cGame.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"

void cTutorialUnpauseGame::update(float dt) {
  cGame* game = getGame();
  if (m_state == kStateFinished || !game) return;
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  if (m_state == 0) {
    if (lesson_battle::towerCount() == 0) return;
    m_pause_seen = state->m_paused;
    if (!m_pause_seen) return;
    game->highlightPauseButton(true);
    m_state = 1;
  } else if (m_state == 1 && state->m_paused != m_pause_seen) {
    game->highlightPauseButton(false);
    m_state = kStateFinished;
  }
}
