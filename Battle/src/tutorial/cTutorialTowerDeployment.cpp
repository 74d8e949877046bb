/*
 * Demonstrates dragging a tower from the bar to a build place, with a hand that carries a display
 * tower. State 0 waits for a loaded battle with an empty field, state 1 takes the hand through its
 * phases again and again, and the lesson finishes once a tower stands. update() settles state,
 * phase and positions, and onNotify() draws from them. An open battle dialog halts both.
 */
#include "Battle/tutorial/cTutorialTowerDeployment.h"

#include "Battle/cWorld.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "LessonBattle.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersBarV1.h"
#include "TutorialSteps.h"

using namespace tutorial_steps;

cTutorialTowerDeployment::cTutorialTowerDeployment(Engine::iXML* document)
    : cTutorial(0, document), m_hand(lessonNode(document, "tower_deployment"), kDefaultSpeed) {
  Engine::iXML* node = lessonNode(document, "tower_deployment");
  if (!node) return;
  Engine::parseVector2W(m_source_delta, node->getAttribute("source_delta"));
  Engine::parseVector2W(m_default_target, node->getAttribute("default_target"));
  Engine::parseUIntW(m_slot, node->getAttribute("slot"));
}

cTutorialTowerDeployment::~cTutorialTowerDeployment() = default;

// Leaves the position at (0, 0) when there is no bar or the bar lacks the source slot.
Engine::cVector2 cTutorialTowerDeployment::slotPosition() const {
  Engine::cVector2 at(0.0f, 0.0f);
  cTowersBarV1* bar = lesson_battle::towersBar();
  if (bar && bar->getTowerSlot(kSourceSlot)) bar->getSlotButtonPosition(kSourceSlot, &at);
  return at;
}

void cTutorialTowerDeployment::makeDisplayTower() {
  const cGameState* state = cGameState::getInstance();
  const int worldNumber = getWorldNumber(state ? state->m_currentWorld : 0);
  m_display_tower.reset(tutorial_steps::makeDisplayTower(0, worldNumber, m_hand.m_position));
}

Engine::cVector2 cTutorialTowerDeployment::target() const {
  // Build places count from 1; 0 is taken as the first.
  const std::size_t slot = m_slot == 0 ? 1u : m_slot;
  // Both choices are world points, converted to the screen below. With m_slot 3 and five build
  // places the hand goes to index 2; while the list is still empty it goes to m_default_target.
  const Engine::cVector2 place =
      slot < m_build_places.size() ? m_build_places[slot - 1] : m_default_target;
  return lesson_battle::toScreen(place);
}

void cTutorialTowerDeployment::update(float dt) {
  const cGameState* state = cGameState::getInstance();
  // Runs ahead of the state checks, so a mission index above 0 ends the lesson before the hand is
  // ever set up.
  if (state && state->m_currentMission > 0) finish();
  if (m_state == kStateFinished || !lesson_battle::battleLoaded() ||
      lesson_battle::battleHasOpenDialog())
    return;
  const int towers = lesson_battle::towerCount();
  if (m_state == 0) {
    if (towers != 0) return;
    m_source = slotPosition();
    m_hand.m_position = m_source;  // the first showing starts on the slot itself
    makeDisplayTower();
    m_hand.start();
    m_state = 1;
    return;
  }
  if (cWorld* world = lesson_battle::world()) world->collectCellCenters(1, m_build_places);
  // Read again on each update so that the hand follows a bar that has moved. Only restartAt() uses
  // this value, so source_delta shifts the repeat showings and not the first.
  m_source = slotPosition() + m_source_delta;
  switch (m_hand.m_phase) {
    case cTutorialHand::kPress:
      m_hand.pressed();
      break;
    case cTutorialHand::kMove:
      m_hand.moveTowards(target());
      break;
    case cTutorialHand::kRelease:
    case cTutorialHand::kWait:
      m_hand.release(dt);
      break;
    default:
      // Reached in kRestart, after the timeout has run out: the hand becomes visible again and the
      // next showing begins with a press.
      m_hand.restartAt(m_source);
      break;
  }
  updateHandWithTower(m_hand, m_display_tower.get(), dt);
  giveWayToACall();
  if (towers != 0) m_state = kStateFinished;
}

void cTutorialTowerDeployment::giveWayToACall() {
  // While another lesson calls for another slot (lit, its words pointing at
  // it), the hand gives way as it does to the player's press: the screen
  // names one slot at a time, and the hand shows its drag again from the
  // first slot one timeout after the call.
  cTowersBarV1* bar = lesson_battle::towersBar();
  const int called = bar ? bar->calledSlot() : -1;
  // This runs on every update, so hide() keeps restarting the countdown while the call lasts, and
  // the wait is measured from the last update that saw the call.
  if (m_state == 1 && called >= 0 && called != kSourceSlot) m_hand.hide();
}

void cTutorialTowerDeployment::onNotify() {
  if (m_state != 1 || !lesson_battle::battleLoaded() || lesson_battle::battleHasOpenDialog() ||
      !m_hand.m_visible || !lesson_battle::inBattleMode())
    return;
  // The comparison depends on kPress coming before the later phases in the enum: the tower appears
  // only once the press is over and the hand has picked it up.
  if (m_hand.m_phase > cTutorialHand::kPress) drawDisplayTower(m_display_tower.get());
  if (m_hand.m_phase != cTutorialHand::kRestart) m_hand.drawPointer();
}
