// How a drag becomes a move. Each direction (deck to collection, collection
// to deck) runs the same little machine every update: while the source
// list reports an item drag, a floating copy of the selected tower exists
// and the target marks the landing place under it; once the list leaves the
// drag, the drop is tried exactly once and the copy goes.
//
// The drop copies the tower into the target first (pickTowerAt) and only then
// lets the source give it up (resetSelection), which puts the tower the drop
// displaced, or an empty record, in its place. Before anything changes the
// source must still show the dragged record at its selection; a drop that
// finds otherwise is refused, so a tower is never dropped twice or removed
// from the wrong place.
#include "Shop/cHeroDeckManager.h"

#include "Battle/cGame.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Gui/input/PointerButtons.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cTutorialManager.h"
#include "Shop/cFloatedSlot.h"
#include "Shop/cListSlot.h"
#include "Shop/cTowersListControl.h"

namespace {

constexpr int kDeckLesson = cTutorialManager::kCollection;

// The source still shows the copy's record at its selection.
bool sourceHolds(cTowersListControl* source, cFloatedSlot& copy) {
  cSelectionModifiedListControl* list = source->getList();
  if (!list || source->needsRefresh()) return false;
  const int selected = list->m_selected;
  if (selected < 0 || unsigned(selected) >= source->getSlotsInUse()) return false;
  auto* slot = dynamic_cast<cListSlot*>(list->getItem(selected));
  cHeroTowerProperties* record = copy.getTowerNode();
  return slot && record && slot->getTowerNode() == record && record->m_type != -1;
}

}  // namespace

void reloadBattleHeroSlots() {
  cGame* game = getGame();
  cTowersBarV1* bar = game ? game->getTowersBar() : nullptr;
  if (!bar) return;
  // The battle's copy and buttons follow the deck; one update without time
  // moves the panels' resting points to the new number of hero slots and
  // leaves each panel open or closed as it was.
  bar->reloadHeroSlots();
  bar->getHeroSlots()->rebuild();
  bar->update(0.0f, nullptr);
}

namespace {

// A completed move is the player's: the battle's bar follows it, and the
// profile is written at once, so a game killed before the shop closes keeps
// the deck as the player left it. While a battle is loaded the save takes the
// deck from the bar's copy, which is why the bar follows first.
void keepDeckChange() {
  reloadBattleHeroSlots();
  if (cGameState* state = cGameState::getInstance()) state->saveGame();
}

}  // namespace

cHeroDeckManager::~cHeroDeckManager() {
  m_floatedFromDeck.reset();
  m_floatedFromCollection.reset();
}

cHeroDeckManager::FloatedSlot cHeroDeckManager::createFloatedFromDeck() {
  return FloatedSlot(m_deck ? m_deck->createFloatedSlot() : nullptr);
}

cHeroDeckManager::FloatedSlot cHeroDeckManager::createFloatedFromCollection() {
  return FloatedSlot(m_collection ? m_collection->createFloatedSlot() : nullptr);
}

void cHeroDeckManager::update(float) {
  processDrag(m_deck, m_collection, m_floatedFromDeck, &cHeroDeckManager::createFloatedFromDeck);
  processDrag(m_collection, m_deck, m_floatedFromCollection,
              &cHeroDeckManager::createFloatedFromCollection);
  Engine::cVector2 pointer(0.0f, 0.0f);
  isPointerButtonDown(0, &pointer);
  if (m_floatedFromDeck) m_floatedFromDeck->setPosition(pointer);
  if (m_floatedFromCollection) m_floatedFromCollection->setPosition(pointer);
}

void cHeroDeckManager::draw() {
  if (m_floatedFromDeck) m_floatedFromDeck->draw();
  if (m_floatedFromCollection) m_floatedFromCollection->draw();
}

void cHeroDeckManager::processDrag(cTowersListControl* source, cTowersListControl* target,
                                   FloatedSlot& copy, Creator creator) {
  if (!source || !target) return;
  const int state = source->getListState();
  if (state > 3) return;
  if (state == cTowersListControl::kListDragItem) {
    if (!copy) {
      copy = (this->*creator)();
      // The copy starts under the pointer, not at the corner of the screen.
      Engine::cVector2 pointer(0.0f, 0.0f);
      if (copy && isPointerButtonDown(0, &pointer)) copy->setPosition(pointer);
    } else {
      target->markDropPosition(copy->getPosition());
    }
    return;
  }
  if (!copy) return;
  // The drop: tried once, the copy goes either way.
  const FloatedSlot dropped = std::move(copy);
  copy.reset();
  dropAt(source, target, *dropped, dropped->getPosition());
}

bool cHeroDeckManager::dropAt(cTowersListControl* source, cTowersListControl* target,
                              cFloatedSlot& copy, const Engine::cVector2& point) {
  if (!source || !target || !transfer(source, target, point, copy)) return false;
  ++m_completedMoves;
  if (cTutorialManager* tutorials = getTutorialManager())
    if (cTutorial* step = tutorials->findTutorial(kDeckLesson)) step->setStage(3);
  keepDeckChange();
  return true;
}

bool cHeroDeckManager::transfer(cTowersListControl* source, cTowersListControl* target,
                                const Engine::cVector2& point, cFloatedSlot& copy) {
  if (!sourceHolds(source, copy)) return false;
  // The tower is copied before either row changes the game state.
  const cHeroTowerProperties tower = *copy.getTowerNode();
  cHeroTowerProperties displaced;
  if (!target->pickTowerAt(point, &tower, displaced)) return false;
  source->resetSelection(true, displaced);
  return true;
}

void cHeroDeckManager::moveToOther(cTowersListControl* source, cTowersListControl* target,
                                   cFloatedSlot* copy, Creator) {
  if (!source || !target || !copy) return;
  const int index = target->getDropIndex();
  const Engine::cVector2 point = target->getItemCenter(index);
  target->setAcceptOutside(true);
  if (transfer(source, target, point, *copy)) keepDeckChange();
  target->setAcceptOutside(false);
  m_floatedFromDeck.reset();
  m_floatedFromCollection.reset();
}
