#include "Battle/tutorial/cTutorialAntitank.h"

#include "Battle/cWorld.h"
#include "Battle/towers/cTowersBarV1.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"
#include "TutorialSteps.h"

void cTutorialAntitank::update(float dt) {
  // Battle time: the speed-up factor counts whether or not speed-up is on,
  // and a paused battle adds nothing.
  cGameState* state = cGameState::getInstance();
  if (state && !state->m_paused) m_time_in_stage += dt * float(state->m_speedUpFactor);
  if (cWorld* world = lesson_battle::world()) world->updateGlow(dt);
  // Its tower built (stage 3), the lesson lets the battle go.
  if (getStage() == 3) m_hold.end();
  if (getStage() != 2) {
    m_hold.forget();
    return;
  }
  m_hold.update();
  // Stage 2 holds the battle: once the towers panel is out, the hint points
  // at its anti-tank slot.
  if (m_tipAsked) return;
  cTowersBarV1* bar = lesson_battle::towersBar();
  if (!bar || bar->rightSlide().m_state != cTowersBarPanelSlide::kOpen) return;
  Engine::cVector2 slot(0.0f, 0.0f);
  if (!bar->getTowerSlot(kAntitankSlot)) return;
  bar->getSlotButtonPosition(kAntitankSlot, &slot);
  m_hold.pointAt(slot);
  m_tipAsked = true;
}
