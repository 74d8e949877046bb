#include "Battle/tutorial/cTutorialAntitank.h"

#include "Battle/cWorld.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Gui/widgets/cGlow.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"
#include "TutorialSteps.h"
#include "Widgets/cToolTip.h"

bool cTutorialAntitank::isGunAffordable() {
  const cTowersBarV1* bar = lesson_battle::towersBar();
  const cTowerSlot* slot = bar ? bar->getTowerSlot(kAntitankSlot) : nullptr;
  return slot && slot->isAffordable();
}

cTutorialAntitank::~cTutorialAntitank() {
  if (cWorld* world = lesson_battle::world()) world->getGlow().setEnabled(false);
}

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
  if (m_hold.isHolding() && !isGunAffordable()) {
    // The money went on something else: the lesson asks for nothing the
    // player cannot do, so it lets the battle go and calls again later.
    m_hold.end();
    m_tipAsked = false;
    setStage(1);
    return;
  }
  m_hold.update();
  // Stage 2 holds the battle: once the towers panel is out, the hint points
  // at its anti-tank slot.
  if (m_tipAsked) return;
  cTowersBarV1* bar = lesson_battle::towersBar();
  if (!bar || bar->rightSlide().m_state != cTowersBarPanelSlide::kOpen) return;
  if (!bar->getTowerSlot(kAntitankSlot)) return;
  // The slot where the bar shows it now (a new window size moves the bar);
  // the balloon leaves the whole bar in view, prices included.
  m_hold.pointAround([](ToolTipTarget& around) {
    cTowersBarV1* shown = lesson_battle::towersBar();
    cTowerSlot* slot = shown ? shown->getTowerSlot(kAntitankSlot) : nullptr;
    if (!slot) return false;
    around.target = ToolTipTarget::screenRectOf(slot);
    tutorial_steps::keepBarClear(around);
    return true;
  });
  m_tipAsked = true;
}
