/*
 * Runs the shop page on which hero towers move between the deck row and the collection row, by
 * dragging or with the move button. Each update of an active, unlocked page brings the rows up to
 * date, settles which row holds the selection, judges the move button by it and then lets the drag
 * manager act on the rows. The page owns both rows and the manager; the manager only points at the
 * rows, so every load has to hand them over again. Pressing the move button while it is grey shows
 * one of two explanations for a limited time.
 */
#include "Shop/cHeroTowersCollectionPage.h"

#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/cFloatedSlot.h"
#include "Shop/cHeroCollection.h"
#include "Shop/cHeroDeck.h"
#include "Shop/cHeroDeckManager.h"
#include "ShopHints.h"
#include "Widgets/cToolTip.h"
#include "heroes/HeroRowLayout.h"

namespace {

constexpr const char* kMoveButton = "move";
// Why the grey move button moves nothing: no tower picked, or no free deck
// slot for the picked collection tower.
constexpr const char* kMoveWhyNone = "move_why_none";
constexpr const char* kMoveWhyFull = "move_why_full";
constexpr const char* kLockKey = "page_collections_locked_state";

struct ScreenRect {
  Engine::cVector2 centre;
  // Width, then height, in the plain int form that alignToParent takes.
  int size[2];
};

ScreenRect screenRect() {
  // The halves are taken in whole numbers: a screen 1135 wide has its centre at 567, not 567.5.
  const int w = gfxRenderer::screenWidth();
  const int h = gfxRenderer::screenHeight();
  return {Engine::cVector2(float(w / 2), float(h / 2)), {w, h}};
}

}  // namespace

cHeroTowersCollectionPage::cHeroTowersCollectionPage(std::int32_t id, cTabbedControlBase* tabs,
                                                     const std::string& type)
    : cShopColumnPage(id, tabs, type), m_deckManager(std::make_unique<cHeroDeckManager>()) {}

cHeroTowersCollectionPage::~cHeroTowersCollectionPage() {
  // The manager's floating copies borrow the rows' pictures: it goes first.
  m_deckManager.reset();
  m_deckRow.reset();
  m_collectionRow.reset();
}

void cHeroTowersCollectionPage::load(Engine::iXML* node) {
  setAnchorRelativeParent(false);
  cShopColumnPage::load(node);
  const ScreenRect screen = screenRect();

  // On a repeated load the assignments below destroy the previous rows, so the manager has to let
  // go of them first or it would keep dangling pointers.
  m_deckManager->setDeck(nullptr);
  m_deckManager->setCollection(nullptr);
  m_collectionRow = std::make_unique<cHeroCollection>();
  if (Engine::iXML* element = heroes::childOf(node, "hero_collection")) {
    m_collectionRow->load(element);
    m_collectionRow->alignToParent(screen.centre, screen.size);
  }
  m_deckRow = std::make_unique<cHeroDeck>();
  if (Engine::iXML* element = heroes::childOf(node, "hero_deck")) {
    m_deckRow->load(element);
    m_deckRow->alignToParent(screen.centre, screen.size);
  }
  // Both rows exist here even when their element was missing; such a row has no list, and its
  // methods check for that.
  m_deckManager->setDeck(m_deckRow.get());
  m_deckManager->setCollection(m_collectionRow.get());
}

void cHeroTowersCollectionPage::onLoaded() {
  cShopColumnPage::onLoaded();
  // The static handler gets the page back as listener data, which it looks up by this same pair of
  // action and function; change one side and the other must follow.
  addChildActionListener(kMoveButton, kActionRelease, onMoveRelease,
                         reinterpret_cast<guiListenerData>(this));
  showMoveWhy();
}

void cHeroTowersCollectionPage::setActive(bool active) {
  cShopColumnPage::setActive(active);
  // Opening the column shows every child: the words only while they speak.
  if (!active) hideMoveWhy();
  showMoveWhy();
}

// At most one of the two texts shows, the one m_moveWhy points at while its time runs. A null
// m_moveWhy hides both, because the loop never compares it with a missing child.
void cHeroTowersCollectionPage::showMoveWhy() {
  for (const char* name : {kMoveWhyNone, kMoveWhyFull})
    if (guiObject* words = getChild(name))
      words->m_visible = isActive() && words == m_moveWhy && m_moveWhyLeft > 0.0f;
}

void cHeroTowersCollectionPage::updateLayout() {
  cShopColumnPage::updateLayout();
  alignRows();
}

void cHeroTowersCollectionPage::alignRows() {
  const ScreenRect screen = screenRect();
  if (m_collectionRow) m_collectionRow->alignToParent(screen.centre, screen.size);
  if (m_deckRow) m_deckRow->alignToParent(screen.centre, screen.size);
}

void cHeroTowersCollectionPage::draw() {
  // Set again right before the children are drawn, so a text stays hidden even if something has
  // made all children visible since the last update.
  showMoveWhy();
  cShopColumnPage::draw();
  if (!isActive()) return;
  if (m_collectionRow) m_collectionRow->draw();
  if (m_deckRow) m_deckRow->draw();
  cTutorialManager* tutorials = getTutorialManager();
  cTutorial* step = tutorials ? tutorials->findTutorial(kTutorialType) : nullptr;
  guiObject* tab = getTabManager() ? getTabManager()->getObject(getTabId()) : nullptr;
  if (m_glowEmitter && step && step->getStage() == 1 && tab) {
    m_glowEmitter->setTranslation(tab->getOrigin() + tab->getPosition());
    m_glowEmitter->draw(-1);
  }
  // Drawn last, so the tower under the pointer covers both rows and the glow.
  m_deckManager->draw();
}

void cHeroTowersCollectionPage::updateTutorial() {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials) return;
  if (!tutorials->isTutorialShown(kTutorialType)) tutorials->startTutorial(kTutorialType);
  cTutorial* step = tutorials->findTutorial(kTutorialType);
  if (!step) return;
  if (isVisible() && step->getStage() < 1) step->setStage(1);
  // The tip comes once. Stage 2 is set before it is shown and ends later updates here, even if
  // there turned out to be no tooltip object.
  if (step->getStage() >= 2) return;
  step->setStage(2);
  cToolTip* tips = cToolTip::getInstance();
  if (!tips) return;
  // Beside the move button, over neither row, the button nor the shop's
  // controls.
  ToolTipTarget around;
  around.target = ToolTipTarget::screenRectOf(getChild(kMoveButton));
  shop_hints::keepShopControls(around);
  keepControlsClear(around);
  tips->show(kTip, around, false, false);
}

void cHeroTowersCollectionPage::keepControlsClear(ToolTipTarget& around) const {
  // A row is kept clear by the rectangle its list is clipped to, not by the extent of its items,
  // which may be scrolled out of view.
  for (cTowersListControl* row : {static_cast<cTowersListControl*>(m_collectionRow.get()),
                                  static_cast<cTowersListControl*>(m_deckRow.get())})
    if (row && row->getList()) around.keep(row->getList()->getScissorRect());
}

std::int32_t cHeroTowersCollectionPage::update(float elapsed) {
  const std::int32_t result = cShopColumnPage::update(elapsed);
  if (!isActive()) {
    hideMoveWhy();
    return result;
  }
  updateTutorial();
  cGameState* game = cGameState::getInstance();
  // While the stored value is above zero the rows and the manager get no update, so no selection,
  // drag or drop moves on. The default of 0 leaves the page open.
  if (game && game->getIntValue(kLockKey, 0) > 0) {
    if (guiObject* move = getChild(kMoveButton)) move->m_visible = false;
    hideMoveWhy();
    return 0;
  }
  updateRows(elapsed);
  return result;
}

void cHeroTowersCollectionPage::updateRows(float elapsed) {
  if (!m_deckRow || !m_collectionRow) return;
  // While a copy from the collection floats, the deck's selection is only the landing mark set by
  // markDropPosition. Taken for a pick, it would clear the collection's selection below, and the
  // manager refuses a drop whose source no longer shows the dragged tower. The second half guards
  // the other direction in the same way.
  if (!m_deckManager->getFloatedFromCollection()) {
    m_deckRow->update(elapsed);
    if (m_deckRow->getSelectedIndex() != -1) {
      if (auto* move = dynamic_cast<guiButtonEx*>(getChild(kMoveButton)))
        move->setState(kMoveFromDeck);
      // If both rows come in with a selection, the deck's wins. A tower picked while the
      // collection updates afterwards still takes over, because that block then clears the deck.
      m_collectionRow->setSelectedIndex(-1);
    }
  }
  if (!m_deckManager->getFloatedFromDeck()) {
    m_collectionRow->update(elapsed);
    if (m_collectionRow->getSelectedIndex() != -1) {
      if (auto* move = dynamic_cast<guiButtonEx*>(getChild(kMoveButton)))
        move->setState(kMoveFromCollection);
      m_deckRow->setSelectedIndex(-1);
    }
  }
  if (guiObject* move = getChild(kMoveButton)) {
    cGameState* game = cGameState::getInstance();
    // Without a game state the count is 0, so a deck that has usable slots does not pass for full.
    const int filled = game ? game->getSlotHeroTowersCount() : 0;
    // Enabled only for a move it can make: a selected tower, and for one
    // from the collection a free deck slot to take it. A selected empty slot
    // has nothing to move, and the button shows so.
    const bool deckFull = filled == int(m_deckRow->getSlotsInUse());
    // With 5 usable slots and 5 stored towers, a picked collection tower leaves the button grey,
    // while a picked deck tower still enables it: leaving the deck needs no free slot there.
    move->m_enabled =
        m_deckRow->selectionHoldsTower() || (m_collectionRow->selectionHoldsTower() && !deckFull);
    if (auto* button = dynamic_cast<guiButton*>(move)) button->updateVisual();
    // A full deck is the reason only when a collection tower is picked; with nothing picked the
    // other text applies, however full the deck is.
    updateMoveWhy(elapsed, move, m_collectionRow->selectionHoldsTower() && deckFull);
  }
  // Comes after the rows, so the manager sees the drag state their lists reached in this update.
  m_deckManager->update(elapsed);
}

void cHeroTowersCollectionPage::updateMoveWhy(float elapsed, guiObject* move, bool deckFull) {
  if (m_moveWhyLeft > 0.0f) {
    m_moveWhyLeft -= elapsed;
    if (m_moveWhyLeft <= 0.0f) hideMoveWhy();
  }
  // A button that moves says nothing: the words spoke of what was picked.
  if (move->m_enabled || !move->isVisible()) {
    hideMoveWhy();
    return;
  }
  Engine::cVector2 at;
  // Only the update in which the pointer button goes down counts. Holding it on the grey button
  // neither restarts the time nor swaps the text.
  if (!isPointerButtonDown(0, &at) || !hasPointerButtonToggled(0) ||
      !ToolTipTarget::screenRectOf(move).containsPoint(at))
    return;
  guiObject* words = getChild(deckFull ? kMoveWhyFull : kMoveWhyNone);
  if (!words) return;
  // A new press replaces the text and starts the full time again, so the two never overlap.
  m_moveWhy = words;
  m_moveWhyLeft = kMoveWhySeconds;
  showMoveWhy();
}

void cHeroTowersCollectionPage::hideMoveWhy() {
  m_moveWhy = nullptr;
  m_moveWhyLeft = 0.0f;
  showMoveWhy();
}

void cHeroTowersCollectionPage::onMoveRelease(guiObject* button) {
  auto* page =
      reinterpret_cast<cHeroTowersCollectionPage*>(button->getData(kActionRelease, onMoveRelease));
  if (!page || !page->m_deckRow || !page->m_collectionRow) return;
  cHeroDeckManager& manager = *page->m_deckManager;
  cHeroDeck* deck = page->m_deckRow.get();
  cHeroCollection* collection = page->m_collectionRow.get();
  // The deck is asked first, in line with updateRows, which lets at most one row keep a picked
  // tower outside a drag.
  if (deck->getSelectedIndex() != -1) {
    // This copy is never drawn. It carries the selected record into moveToOther, which checks it
    // against the source as a drop does, and it is freed on return.
    std::unique_ptr<cFloatedSlot> copy(deck->createFloatedSlot());
    if (!copy) return;
    manager.moveToOther(deck, collection, copy.get(), &cHeroDeckManager::createFloatedFromDeck);
  } else if (collection->getSelectedIndex() != -1) {
    std::unique_ptr<cFloatedSlot> copy(collection->createFloatedSlot());
    if (!copy) return;
    manager.moveToOther(collection, deck, copy.get(),
                        &cHeroDeckManager::createFloatedFromCollection);
  }
}
