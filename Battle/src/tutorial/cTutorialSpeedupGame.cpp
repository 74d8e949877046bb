#include "Battle/tutorial/cTutorialSpeedupGame.h"

#include "Battle/cGame.h"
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
    if (lesson_battle::towerCount() == 0 || state->m_paused) return;
    game->highlightSpeedUpButton(true);
    m_state = 1;
  } else if (m_state == 1 && state->m_speedUp) {
    game->highlightSpeedUpButton(false);
    m_state = kStateFinished;
  }
}
