#include "Battle/tutorial/cTutorialAntitank.h"

#include "Battle/cWorld.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"

void cTutorialAntitank::update(float dt) {
  // Battle time: the speed-up factor counts whether or not speed-up is on,
  // and a paused battle adds nothing.
  cGameState* state = cGameState::getInstance();
  if (state && !state->m_paused) m_time_in_stage += dt * float(state->m_speedUpFactor);
  if (cWorld* world = lesson_battle::world()) world->updateGlow(dt);
}
