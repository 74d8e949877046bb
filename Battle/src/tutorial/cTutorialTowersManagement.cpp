#include "Battle/tutorial/cTutorialTowersManagement.h"

#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/widgets/guiManager.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"
#include "TutorialSteps.h"
#include "Widgets/cToolTip.h"

using namespace tutorial_steps;

namespace {
// A screen point on no hero slot: dropping there clears every preview.
const Engine::cVector2 kOffSlots(-100.0f, -100.0f);

// Screen position of the first hero slot; false when the bar shows none.
bool firstHeroSlotPosition(Engine::cVector2* out) {
  cTowersBarV1* bar = lesson_battle::towersBar();
  return bar && bar->getHeroSlotButtonPosition(1, out);
}

Engine::cVector2 firstHeroSlot(const Engine::cVector2& delta) {
  Engine::cVector2 at(0.0f, 0.0f);
  firstHeroSlotPosition(&at);
  return at + delta;
}

bool hasHeroSlot() {
  Engine::cVector2 at(0.0f, 0.0f);
  return firstHeroSlotPosition(&at);
}

// The tip names the deck's slots (where the hand takes the tower, the first
// slot, and the others in use) and leaves the rest of the bar, the done
// button above all, and the tower the hand starts from in view.
ToolTipTarget heroSlotsTip(const Engine::cVector2& target, const Engine::cVector2& source) {
  ToolTipTarget around;
  cTowersBarV1* bar = lesson_battle::towersBar();
  cHeroSlots* slots = bar ? bar->getHeroSlots() : nullptr;
  if (slots && slots->getManager())
    for (int slot = 1; slot <= slots->getSlotsInUse(); ++slot) {
      Engine::cVector2 icon(0.0f, 0.0f);
      if (!bar->getHeroSlotButtonPosition(slot, &icon)) continue;
      for (guiObject* button : slots->getManager()->getObjects()) {
        const cRect shown = ToolTipTarget::screenRectOf(button);
        if (shown.getWidth() <= 0.0f || !shown.containsPoint(icon)) continue;
        around.target.extend(shown.left, shown.top);
        around.target.extend(shown.right, shown.bottom);
      }
    }
  // No slot shown: the point the hand goes to.
  if (around.target.isEmpty) around.target.extend(target.x, target.y);
  keepBarClear(around);
  if (const cTowersManager* towers = cTowersManager::getInstance())
    for (cTowerBase* tower : towers->getTowers())
      if (tower->getPosition().x == source.x && tower->getPosition().y == source.y)
        around.keep(towerScreenRect(tower));
  return around;
}

// The player has put a tower from the field into a hero slot.
bool heroTowerPlaced() {
  const cTowersBarV1* bar = lesson_battle::towersBar();
  const cHeroSlots* slots = bar ? bar->getHeroSlots() : nullptr;
  return slots && slots->isTowerPlaced();
}
}  // namespace

cTutorialTowersManagement::cTutorialTowersManagement(Engine::iXML* document)
    : cTutorial(3, document), m_hand(lessonNode(document, "towers_management"), kDefaultSpeed) {
  if (Engine::iXML* node = lessonNode(document, "towers_management"))
    Engine::parseVector2W(m_target_delta, node->getAttribute("target_delta"));
}

cTutorialTowersManagement::~cTutorialTowersManagement() {
  if (m_display_tower && lesson_battle::battleLoaded()) drop(kOffSlots);
  // Ended before the player did it (the phase is over): its words go with
  // it, unseen.
  if (m_tip_held)
    if (cToolTip* tips = cToolTip::getInstance()) tips->withdrawTip(kTip);
}

void cTutorialTowersManagement::drop(const Engine::cVector2& point) {
  cTowersBarV1* bar = lesson_battle::towersBar();
  if (bar && m_display_tower) m_previewing = bar->dropTowerOnSlot(m_display_tower.get(), point);
}

void cTutorialTowersManagement::clearPreview() {
  if (m_previewing) drop(kOffSlots);
}

bool cTutorialTowersManagement::begin() {
  const cGameState* state = cGameState::getInstance();
  const cTowersManager* towers = cTowersManager::getInstance();
  if (!state || !state->m_heroManagement || !towers || towers->getTowers().empty()) return false;
  // A bar without hero slots gives the hand nowhere to go: the lesson waits.
  if (!hasHeroSlot()) return false;
  // The most experienced tower; of equals the last in the list.
  cTowerBase* chosen = nullptr;
  float best = 0.0f;
  for (cTowerBase* tower : towers->getTowers()) {
    if (tower->getExperience() < best) continue;
    best = tower->getExperience();
    chosen = tower;
  }
  if (!chosen) return false;
  m_source = chosen->getPosition();
  m_hand.m_position = lesson_battle::toScreen(m_source);
  const int worldNumber = int(chosen->getHeroProperties().m_world);
  m_display_tower.reset(makeDisplayTower(chosen->getType(), worldNumber, m_hand.m_position));
  m_target = firstHeroSlot(m_target_delta);
  m_hand.start();
  return true;
}

void cTutorialTowersManagement::update(float dt) {
  if (m_state == kStateFinished || !lesson_battle::battleLoaded()) return;
  // The slot shows the carried tower only beside the hand that carries it:
  // under a question or after the player took the pointer it would pass
  // for a hero tower in the deck.
  if (lesson_battle::battleHasOpenDialog()) {
    clearPreview();
    return;
  }
  if (m_state == 0) {
    if (begin()) m_state = 1;
    return;
  }
  // The left panel carries the hero deck, the right one the tower slots.
  cTowersBarV1* bar = lesson_battle::towersBar();
  if (bar) {
    bar->leftSlide().moveToTarget();
    bar->rightSlide().moveToStart();
  }
  m_target = firstHeroSlot(m_target_delta);
  // The words stay beside the slots for as long as the lesson runs, the hand
  // showing the drag at the same time: a click does not take them, and when
  // something did (a new screen size) they are asked for again where the
  // slots stand now. The drag they ask for leaves the pointer to the battle.
  if (bar && bar->leftSlide().m_state == cTowersBarPanelSlide::kOpen) keepTip();
  switch (m_hand.m_phase) {
    case cTutorialHand::kPress:
      m_hand.pressed();
      break;
    case cTutorialHand::kMove:
      if (m_hand.moveTowards(m_target)) drop(m_hand.m_position);
      break;
    case cTutorialHand::kRelease:
    case cTutorialHand::kWait:
      m_hand.release(dt);
      break;
    default: {
      const Engine::cVector2 start = lesson_battle::toScreen(m_source);
      drop(start);
      m_hand.restartAt(start);
      break;
    }
  }
  updateHandWithTower(m_hand, m_display_tower.get(), dt);
  if (!m_hand.m_visible) clearPreview();
  if (heroTowerPlaced()) finish();
}

void cTutorialTowersManagement::keepTip() {
  cToolTip* tips = cToolTip::getInstance();
  if (!tips) return;
  tips->holdTip(kTip);
  m_tip_held = true;
  if (!tipPending(kTip)) requestTip(kTip, heroSlotsTip(m_target, m_source), false);
}

void cTutorialTowersManagement::finish() {
  // The player did what the tip asks: it goes, on screen or still waiting
  // (it would come after the lesson and take a press).
  if (cToolTip* tips = cToolTip::getInstance()) {
    tips->releaseTip(kTip);
    tips->closeTip(kTip);
  }
  m_tip_held = false;
  m_state = kStateFinished;
}

void cTutorialTowersManagement::onNotify() {
  if (m_state != 1 || !lesson_battle::battleLoaded() || lesson_battle::battleHasOpenDialog() ||
      !m_hand.m_visible || m_hand.m_phase == cTutorialHand::kRestart)
    return;
  // From the slot on, the slot's own preview shows the tower.
  if (m_hand.m_phase == cTutorialHand::kPress || m_hand.m_phase == cTutorialHand::kMove)
    drawDisplayTower(m_display_tower.get());
  m_hand.drawPointer();
}
