// The towers bar. Panel buttons act through the widget managers' reported
// ids: the action taken is the one for the panel's current state (open while
// closed or closing, close while open or opening).
#include "Battle/towers/cTowersBarV1.h"

#include <cmath>
#include <string>
#include <vector>

#include "Battle/BattleSave.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerHeroSlot.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/iFile.h"
#include "Engine/iLogic.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/scroll/cVerticalHorizontalDragAdnDropBase.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace {

int currentWorldNumber() {
  const cGameState* state = cGameState::getInstance();
  return state ? getWorldNumber(state->m_currentWorld) : 0;
}

// Children in document order, whatever their names.
std::vector<Engine::iXML*> childrenInOrder(Engine::iXML* node) {
  std::vector<Engine::iXML*> out;
  if (!node) return out;
  const int count = node->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (node->getChildAt(i, child, nullptr) && child) out.push_back(child);
  }
  return out;
}

}  // namespace

cTowersBarV1::cTowersBarV1()
    : m_rightManager(std::make_unique<guiManager>()),
      m_leftManager(std::make_unique<guiManager>()) {
  // Set before the first state change below, so the arrow buttons show the panels' states from the
  // start.
  m_leftSlide.m_onChanged = [this] { updateButtonStates(); };
  m_rightSlide.m_onChanged = [this] { updateButtonStates(); };
  if (const XmlHandle document = adoptXml(openLayout(kLayoutPath))) {
    Engine::iXML* layout = document.get();
    Engine::iXML* tracker = nullptr;
    layout->getChild("vertical_horizontal_drag_and_drop_base", tracker);
    m_dragTracker = std::make_unique<cVerticalHorizontalDragAdnDropBase>(tracker);
    Engine::iXML* child = nullptr;
    if (layout->getChild("left_button", child)) {
      m_leftButton = new guiButtonEx(kLeftButton, child);
      m_leftManager->addObject(m_leftButton);
    }
    if (layout->getChild("right_button", child)) {
      m_rightButton = new guiButtonEx(kRightButton, child);
      m_rightManager->addObject(m_rightButton);
    }
    if (layout->getChild("left_btns_back", child)) {
      m_leftBack = new guiImage(kLeftBack, child);
      m_leftManager->addObject(m_leftBack);
    }
    if (layout->getChild("right_btns_back", child)) {
      m_rightBack = new guiImage(kRightBack, child);
      m_rightManager->addObject(m_rightBack);
    }
    // The hero slots keep a reference of their own to the layout.
    m_heroSlots = std::make_unique<cHeroSlots>(layout);
    loadLayout(layout);
  } else {
    // Both are made even without a layout, because the other methods use them with no null check.
    m_dragTracker = std::make_unique<cVerticalHorizontalDragAdnDropBase>(nullptr);
    m_heroSlots = std::make_unique<cHeroSlots>(nullptr);
  }
  m_leftSlide.setStateQuietly(cTowersBarPanelSlide::kClosed);
  m_rightSlide.setStateQuietly(cTowersBarPanelSlide::kOpen);
  layoutPanels();
}

cTowersBarV1::~cTowersBarV1() {
  // Widgets first, then the deck they show.
  m_leftManager.reset();
  m_rightManager.reset();
  m_heroSlots.reset();
}

void cTowersBarV1::loadLayout(Engine::iXML* layout) {
  Engine::parseFloatW(m_hideDelta, layout->getAttribute("hide_delta"));
  Engine::parseVector2W(m_leftBackSize, layout->getAttribute("left_btns_back_size"));
  Engine::parseVector2W(m_rightBackSize, layout->getAttribute("right_btns_back_size"));
  Engine::iXML* child = nullptr;
  if (layout->getChild("btndone", child)) {
    m_doneButton = new guiButtonEx(kDoneButton, child);
    m_doneButton->m_visible = false;
    m_leftManager->addObject(m_doneButton);
  }
  if (layout->getChild("left_slots_moving", child)) m_leftSlide.load(child);
  if (layout->getChild("right_slots_moving", child)) m_rightSlide.load(child);
  if (layout->getChild("tip", child)) {
    Engine::parseFloatW(m_hideLength, child->getAttribute("hide_length"));
    m_tip = new cToolTipBack(kTip, child);
    m_tip->m_visible = false;
    m_tipText = child->getAttribute("text");
    m_tipKeptText = child->getAttribute("text_kept");
    m_tipEmptyText = child->getAttribute("text_empty");
    m_tipNoneStandingText = child->getAttribute("text_none_standing");
    m_tipBuySlotText = child->getAttribute("text_buy_slot");
    Engine::parseFloatW(m_tipWidth, child->getAttribute("width"));
    m_leftManager->addObject(m_tip);
  }

  const int worldNumber = currentWorldNumber();
  Engine::iXML* world = findWorldNodeByNumber(layout, worldNumber);
  Engine::iXML* slots = nullptr;
  if (world && world->getChild("slots", slots) && slots) {
    cTowersHierarchy* trees = getTowersHierarchy(unsigned(worldNumber));
    for (Engine::iXML* node : childrenInOrder(slots)) {
      if (m_towerSlotCount >= kMaxTowerSlots) break;
      // The id is the slot's index plus one, and the index is the tower type: the third child gets
      // id 3 and shows the price of root node 2. updateIdle() turns the id back into the type, so
      // the two must stay in step.
      auto* slot = new cTowerSlot(m_towerSlotCount + 1, node);
      cNode* root = trees ? trees->getRootNode(unsigned(m_towerSlotCount)) : nullptr;
      slot->setPrice(root ? root->getPrice(0) : 0);
      m_towerSlots[m_towerSlotCount++] = slot;
      m_rightManager->addObject(slot);
    }
  }
  // The start points as the layout gives them. updateLeftStart() and updateRightStart() shift
  // m_start and need an unshifted value to begin from.
  m_leftBase = m_leftSlide.m_start;
  m_rightBase = m_rightSlide.m_start;
}

cTowerSlot* cTowersBarV1::getTowerSlot(int index) const {
  return index >= 0 && index < m_towerSlotCount ? m_towerSlots[index] : nullptr;
}

int cTowersBarV1::usedHeroSlots() const { return m_heroSlots->usedSlotCount(); }

// In the hero phase the empty slots count too, as towers can be put into them; otherwise the panel
// is as long as the towers in it.
int cTowersBarV1::shownHeroSlots() const {
  return m_managementMode ? m_heroSlots->getSlotsTotal() : usedHeroSlots();
}

void cTowersBarV1::hideTip() {
  if (m_tip) m_tip->m_visible = false;
  m_tipSlot = nullptr;
  m_tipShownKey.clear();
}

bool cTowersBarV1::nothingToKeep() const {
  if (!m_managementMode || !m_doneButton || !m_doneButton->m_visible) return false;
  const cTowersManager* towers = cTowersManager::getInstance();
  return towers && towers->getTowers().empty();
}

// Null unless the hero phase is on, the done button shows, the words exist and a tower still
// stands on the field. nothingToKeep() asks for an empty field, so at most one of the two applies.
guiObject* cTowersBarV1::buySlotWordsTarget() const {
  if (!m_managementMode || !m_doneButton || !m_doneButton->m_visible || m_tipBuySlotText.empty())
    return nullptr;
  const cTowersManager* towers = cTowersManager::getInstance();
  if (!towers || towers->getTowers().empty()) return nullptr;
  return m_heroSlots->lessonBuyButton();
}

namespace {
// A lesson's balloon is on the screen: one balloon speaks at a time.
bool lessonBalloonShown() {
  const cToolTip* tips = cToolTip::getInstance();
  const cToolTipBack* balloon = tips ? tips->getBalloon() : nullptr;
  return balloon && tips->isShowing() && balloon->getTipIndex() >= 0 &&
         tips->isTipDrawn(unsigned(balloon->getTipIndex()));
}
}  // namespace

// Tried in order: the words of the slot under the pointer, the words for a field with no tower
// standing, the words about buying a slot. The first that applies is shown, else the tip is
// hidden. An empty text counts as not applying.
void cTowersBarV1::updateHeroTip(const Engine::cVector2& pointer) {
  // In the hero phase the lesson's words beside the slots speak alone.
  if (!m_tip || m_state != kShown || (m_managementMode && lessonBalloonShown())) {
    hideTip();
    return;
  }
  // In the hero phase a tower in a slot is one the player keeps; dragging it
  // onto the field would give it back. An empty slot there is room for one.
  if (cTowerHeroSlot* slot = m_heroSlots->slotAt(pointer)) {
    const cHeroTowerProperties* hero = slot->getTowerNode();
    const bool filled = hero && hero->m_type >= 0;
    static const std::wstring kNone;
    const std::wstring& text = !filled ? (m_managementMode ? m_tipEmptyText : kNone)
                                       : (m_managementMode ? m_tipKeptText : m_tipText);
    if (!text.empty()) {
      showTipBeside(slot, text);
      return;
    }
  }
  if (!m_tipNoneStandingText.empty() && nothingToKeep())
    showTipBeside(m_doneButton, m_tipNoneStandingText);
  else if (guiObject* buy = buySlotWordsTarget())
    showTipBeside(buy, m_tipBuySlotText);
  else
    hideTip();
}

// Stops the done button once if the words about buying a slot have been on the screen for less
// than kBuySlotReadSeconds. m_doneHeldForWords lets the second press through, and
// setManagementMode() clears both the flag and the time for the next hero phase.
bool cTowersBarV1::holdDoneForBuySlotWords() {
  guiObject* buy = buySlotWordsTarget();
  const cTowersManager* towers = cTowersManager::getInstance();
  // With the question to come, the question warns.
  if (!buy || !towers || !towers->isHeroTowerSwapped() || m_doneHeldForWords ||
      m_buySlotWordsSeconds >= kBuySlotReadSeconds)
    return false;
  m_doneHeldForWords = true;
  showTipBeside(buy, m_tipBuySlotText);
  return true;
}

void cTowersBarV1::showTipBeside(guiObject* widget, const std::wstring& key) {
  // Beside the widget, on the screen and over none of the bar's other parts
  // (the other slots, the done button of the hero phase, the arrows), as
  // the lessons' balloons stand; placed again when the widget moved.
  ToolTipTarget around;
  around.target = ToolTipTarget::screenRectOf(widget);
  // Reached in frame after frame while the pointer rests, so a tip that has not changed stops here
  // and is not laid out again.
  if (m_tipSlot == widget && m_tipShownKey == key && around.target == m_tipTarget) return;
  // The tip is itself a widget of the left manager, which keepInView() passes on, so it is hidden
  // while room is sought for it.
  m_tip->m_visible = false;
  keepInView(around);
  m_tip->placeAround(around.target, around.keepClear, m_tipWidth);
  m_tip->setText(key);
  m_tip->m_visible = true;
  m_tipSlot = widget;
  m_tipShownKey = key;
  m_tipTarget = around.target;
}

void cTowersBarV1::keepInView(ToolTipTarget& around) const {
  around.keepShown(m_leftManager.get());
  // The tower slots are not drawn in the hero phase.
  if (!m_managementMode) around.keepShown(m_rightManager.get());
  around.keepShown(m_heroSlots->getManager());
}

// Measures the bar as it will stand when fully shown: the panels go to offset 0 for the call and
// back to m_hideOffset before the method returns.
void cTowersBarV1::keepInViewWhenShown(ToolTipTarget& around) {
  if (m_hideOffset == 0.0f) {
    keepInView(around);
    return;
  }
  placePanels(0.0f);
  keepInView(around);
  placePanels(m_hideOffset);
}

void cTowersBarV1::onLeftButton() {
  const cGameState* state = cGameState::getInstance();
  const bool management = state && state->m_heroManagement;
  // With one hero tower the closed panel already stands at its open point, because
  // updateLeftStart() moves the closed point there, so there is nothing to slide.
  if (!management && usedHeroSlots() == 1) return;
  const std::int32_t s = m_leftSlide.m_state;
  if (s == cTowersBarPanelSlide::kClosed || s == cTowersBarPanelSlide::kClosing) {
    m_leftSlide.request(cTowersBarPanelSlide::kOpening);
    m_rightSlide.request(cTowersBarPanelSlide::kClosing);
  } else {
    m_leftSlide.request(cTowersBarPanelSlide::kClosing);
  }
}

void cTowersBarV1::onRightButton() {
  const std::int32_t s = m_rightSlide.m_state;
  if (s == cTowersBarPanelSlide::kClosed || s == cTowersBarPanelSlide::kClosing) {
    m_leftSlide.request(cTowersBarPanelSlide::kClosing);
    m_rightSlide.request(cTowersBarPanelSlide::kOpening);
  } else {
    m_rightSlide.request(cTowersBarPanelSlide::kClosing);
  }
}

void cTowersBarV1::updateButtonStates() {
  auto apply = [](guiButtonEx* button, std::int32_t state) {
    if (!button) return;
    const bool closed =
        state == cTowersBarPanelSlide::kClosed || state == cTowersBarPanelSlide::kClosing;
    button->setState(closed ? 1 : 0);
  };
  apply(m_leftButton, m_leftSlide.m_state);
  apply(m_rightButton, m_rightSlide.m_state);
}

// With one slot shown, the closed point equals the open one: base x 0, an icon step of 60 and a
// visible offset of 10 give 50. The state is part of the test, so it must be set before this call.
void cTowersBarV1::updateLeftStart() {
  if (shownHeroSlots() == 1 && m_leftSlide.m_state == cTowersBarPanelSlide::kClosed)
    m_leftSlide.m_start =
        m_leftBase + m_heroSlots->getIconsDelta() - m_heroSlots->getVisibleOffset();
  else
    m_leftSlide.m_start = m_leftBase;
}

// Measured from the current m_start: start x 0, three slots of 60 and a visible offset of 10 give
// 170. A change of m_start or of the number of slots needs a new call.
void cTowersBarV1::updateLeftTarget() {
  const float n = float(shownHeroSlots());
  m_leftSlide.m_target =
      m_leftSlide.m_start + m_heroSlots->getIconsDelta() * n - m_heroSlots->getVisibleOffset();
}

// Starts from m_rightBase every time, so repeated calls do not add up. With 8 hero towers the
// closed point moves by one icon step; with 7 it stays at the base.
void cTowersBarV1::updateRightStart() {
  m_rightSlide.m_start = m_rightBase;
  if (usedHeroSlots() > 7)
    m_rightSlide.m_start = m_rightSlide.m_start + m_heroSlots->getIconsDelta();
}

void cTowersBarV1::placeLeftPanel(const Engine::cVector2& p) {
  m_heroSlots->setPosition(resolveBottomAnchor(std::uint32_t(m_heroSlots->getAnchor()), p));
  if (m_leftButton) m_leftButton->setOrigin(p);
  if (m_leftBack) m_leftBack->setOrigin(p);
  // The done button of the hero phase stands at the end of the open deck,
  // past its arrow: over a slot it would stand in the way of every tower
  // carried into that slot and of every hint pointing at it.
  if (m_doneButton) m_doneButton->setOrigin(p);
}

void cTowersBarV1::placeRightPanel(const Engine::cVector2& p) {
  // The first slot's anchor is used for all of them. With no slots the anchor is 0 and the loop
  // does not run, so the origin it gives does not matter.
  const std::uint32_t anchor = m_towerSlots[0] ? std::uint32_t(m_towerSlots[0]->getAnchor()) : 0;
  const Engine::cVector2 slotsOrigin = resolveBottomAnchor(anchor, p);
  for (int i = 0; i < m_towerSlotCount; ++i) m_towerSlots[i]->setOrigin(slotsOrigin);
  if (m_rightButton) m_rightButton->setOrigin(p);
  if (m_rightBack) m_rightBack->setOrigin(p);
}

// The offset is added for the placing and not stored in the slides, so hiding the bar does not
// disturb a panel's own movement.
void cTowersBarV1::placePanels(float offset) {
  placeLeftPanel(m_leftSlide.m_position + Engine::cVector2(0.0f, offset));
  placeRightPanel(m_rightSlide.m_position + Engine::cVector2(0.0f, offset));
}

// Entering the resting state again puts the panel at the points just worked out, so it follows a
// slot gained or lost. A panel on its way is left alone, as placing it would break off the move.
void cTowersBarV1::refreshLeftPanel() {
  const std::int32_t s = m_leftSlide.m_state;
  if (s != cTowersBarPanelSlide::kClosed && s != cTowersBarPanelSlide::kOpen) return;
  updateLeftStart();
  if (s == cTowersBarPanelSlide::kClosed) {
    m_leftSlide.enterState(cTowersBarPanelSlide::kClosed);
  } else {
    updateLeftTarget();
    m_leftSlide.enterState(cTowersBarPanelSlide::kOpen);
  }
  updateRightStart();
}

void cTowersBarV1::layoutPanels() {
  // A move asked for earlier (a lesson's, the reopening after a drag) would
  // take the panels out of their resting places again at the next update.
  m_leftSlide.cancelRequest();
  m_rightSlide.cancelRequest();
  m_reopenRequest = 0;
  // With hero towers in the deck the hero panel starts open and the tower panel closed; without
  // them it is the other way round.
  if (usedHeroSlots() > 0) {
    updateLeftStart();
    updateLeftTarget();
    updateRightStart();
    m_leftSlide.setStateQuietly(cTowersBarPanelSlide::kClosed);
    m_leftSlide.enterState(cTowersBarPanelSlide::kOpen);
    m_rightSlide.setStateQuietly(cTowersBarPanelSlide::kOpen);
    m_rightSlide.enterState(cTowersBarPanelSlide::kClosed);
  } else {
    // The closed state goes in first because updateLeftStart() looks at it.
    m_leftSlide.setStateQuietly(cTowersBarPanelSlide::kClosed);
    updateLeftStart();
    m_leftSlide.enterState(cTowersBarPanelSlide::kClosed);
    updateLeftTarget();
    updateRightStart();
    m_rightSlide.setStateQuietly(cTowersBarPanelSlide::kOpen);
  }
  placePanels(0.0f);
}

void cTowersBarV1::setManagementMode(bool on) {
  // The flag is kept twice, in the game state and in the bar, and the methods read one or the
  // other. Setting both here keeps them equal.
  if (cGameState* state = cGameState::getInstance()) state->m_heroManagement = on;
  m_managementMode = on;
  m_heroSlots->rebuild();
  updateLeftTarget();
  // The panels rest where the phase puts them: no earlier move goes on.
  m_leftSlide.cancelRequest();
  m_rightSlide.cancelRequest();
  m_reopenRequest = 0;
  if (on) {
    m_leftSlide.setStateQuietly(cTowersBarPanelSlide::kOpen);
    m_fieldInputFree = true;
    // The arrow is switched off so that it cannot close the deck while towers are being put into
    // it.
    if (m_leftButton) m_leftButton->m_enabled = false;
  } else {
    if (m_leftButton) m_leftButton->m_enabled = true;
    if (usedHeroSlots() > 0) {
      m_leftSlide.enterState(cTowersBarPanelSlide::kOpen);
      m_rightSlide.enterState(cTowersBarPanelSlide::kClosed);
    } else {
      m_leftSlide.enterState(cTowersBarPanelSlide::kClosed);
      m_rightSlide.enterState(cTowersBarPanelSlide::kOpen);
    }
    placePanels(0.0f);
  }
  m_pressPending = false;
  hideTip();
  m_buySlotWordsSeconds = 0.0f;
  m_doneHeldForWords = false;
  if (m_doneButton) m_doneButton->m_visible = on;
}

void cTowersBarV1::storeHeroSlots(bool rebuild) { m_heroSlots->storeToGameState(rebuild); }

void cTowersBarV1::reloadHeroSlots() { m_heroSlots->reloadFromGameState(); }

void cTowersBarV1::reloadHeroSlotsAndPanels() {
  m_heroSlots->reloadFromGameState();
  m_heroSlots->rebuild();
  // In the hero phase the panels stay as they are and keep the hide offset; layoutPanels() would
  // set them back to offset 0 and choose anew which one is open.
  if (m_managementMode) {
    updateLeftTarget();
    placePanels(m_hideOffset);
  } else {
    layoutPanels();
  }
}

void cTowersBarV1::rebuildHeroSlots() {
  m_heroSlots->rebuild();
  m_heroSlots->setPosition(m_heroSlots->getPositionPoint());
}

bool cTowersBarV1::dropTowerOnSlot(cTowerBase* tower, const Engine::cVector2& screen) {
  return m_heroSlots->dropTowerOnSlot(tower, screen);
}

bool cTowersBarV1::placeTowerInSlot(cTowerBase* tower, const Engine::cVector2& screen) {
  return m_heroSlots->placeTowerInSlot(tower, screen);
}

bool cTowersBarV1::isFieldInputFree() const {
  return m_state == kShown && m_fieldInputFree && m_heroSlots->noDialogOpen();
}

bool cTowersBarV1::getHeroSlotButtonPosition(int slot, Engine::cVector2* out) {
  return m_heroSlots->getSlotPosition(slot, out);
}

void cTowersBarV1::getSlotButtonPosition(int index, Engine::cVector2* out) {
  if (cTowerSlot* slot = getTowerSlot(index)) slot->getIconCentre(out);
}

bool cTowersBarV1::isPointOverBack(guiImage* image, const Engine::cVector2& p,
                                   const Engine::cVector2& size) {
  if (!image || !image->getSprite()) return false;
  gfxSprite* sprite = image->getSprite();
  Engine::cVector2 corner = *sprite->getPosition() + image->getOrigin();
  const std::int32_t anchor = *sprite->getAnchor();
  if (anchor != 0) resolveScreenAnchor(&anchor, &corner.x, &corner.y);
  // Displayed size: the texture rectangle's right and bottom hold its size
  // (left and top are its place in the atlas).
  const int w = sprite->getDisplayedWidth();
  const int h = sprite->getDisplayedHeight();
  // Starts half of size to the left of and above the resolved point but is as large as the drawn
  // sprite: point (200, 500) with size (100, 40) starts at (150, 480).
  const cRect rect(int(corner.x - size.x * 0.5f), int(corner.y - size.y * 0.5f), w, h);
  return rect.containsPoint(p);
}

// Runs while the bar is not fully shown. Holding the button lets the bar slide away until the
// offset passes m_hideDelta and is cut there. Letting go turns it back from wherever it is, and it
// counts as shown once the offset is down to 0.
void cTowersBarV1::updateVisibility(float dt, bool down) {
  switch (m_state) {
    case kHidden:
      if (!down) {
        m_state = kShowing;
        // The drag may have changed the number of hero towers, so the open point is worked out
        // again.
        updateLeftTarget();
      }
      break;
    case kShowing:
      m_hideOffset -= kHideSpeed * dt;
      if (m_hideOffset <= 0.0f) {
        m_hideOffset = 0.0f;
        m_state = kShown;
      }
      break;
    case kHiding:
      if (!down) {
        m_state = kShowing;
      } else {
        m_hideOffset += kHideSpeed * dt;
        if (m_hideOffset > m_hideDelta) {
          m_hideOffset = m_hideDelta;
          m_state = kHidden;
        }
      }
      break;
    default:
      break;
  }
  placePanels(m_hideOffset);
}

// A press arms a drag but starts none: updateInSector() hands the type out once the pointer has
// gone far enough. Until then the field gets no input, so one touch cannot act on both.
void cTowersBarV1::beginSlotPress(std::int32_t type, const Engine::cVector2& pointer) {
  if (type < 0) return;
  m_pressPending = true;
  m_pressPosition = pointer;
  m_draggedType = type;
  m_fieldInputFree = false;
}

// -1 means that no slot is called: the lesson is missing, inactive or not at stage 2, or the bar
// has no such slot. A step that is not null implies that tutorials is not null either.
int cTowersBarV1::calledSlot() const {
  cTutorialManager* tutorials = getTutorialManager();
  const cTutorial* step =
      tutorials ? tutorials->findTutorial(cTutorialManager::kAntitank) : nullptr;
  const bool calling =
      step && tutorials->isTutorialActive(cTutorialManager::kAntitank) && step->getStage() == 2;
  return calling && getTowerSlot(kAntitankSlot) ? kAntitankSlot : -1;
}

// Returns -1 except in the frame in which a held tower is pulled far enough from its slot. Then it
// returns the tower's type, and only then is heroFlag written. The tracker's drag state picks the
// handler: 2 and 1 have their own, and the rest go to updateIdle().
std::int32_t cTowersBarV1::update(float elapsed, bool* heroFlag) {
  if (m_towerSlots[kAntitankSlot])
    m_towerSlots[kAntitankSlot]->setGlowEnabled(calledSlot() == kAntitankSlot);
  updateButtonStates();
  Engine::cVector2 pointer;
  const bool down = isPointerButtonDown(0, &pointer);
  const cGameState* state = cGameState::getInstance();
  const bool management = state && state->m_heroManagement;
  m_dragTracker->update(elapsed);
  std::int32_t result = -1;
  switch (m_dragTracker->getDragState()) {
    case 2:
      result = updateInSector(elapsed, down, pointer, heroFlag);
      break;
    case 1:
      result = updatePanelDrag(elapsed, down, pointer, management);
      break;
    default:
      result = updateIdle(elapsed, down, pointer, management);
      break;
  }
  // A hero tower under the resting pointer shows its hint; a press hides it.
  if (!down) {
    Engine::iLogic* logic = Engine::iLogic::getInstance();
    updateHeroTip(logic ? logic->getCursorPosition() : pointer);
  }
  // The reading time counts only the frames in which these very words are shown;
  // holdDoneForBuySlotWords() compares it with its limit.
  if (m_tip && m_tip->m_visible && !m_tipBuySlotText.empty() && m_tipShownKey == m_tipBuySlotText)
    m_buySlotWordsSeconds += elapsed;
  return result;
}

std::int32_t cTowersBarV1::updateIdle(float dt, bool down, const Engine::cVector2& pointer,
                                      bool management) {
  m_leftTouched = m_rightTouched = false;
  m_leftSlide.update(dt);
  m_rightSlide.update(dt);
  placePanels(0.0f);
  refreshLeftPanel();
  m_heroSlots->setInputEnabled(true);
  if (!down) {
    m_pressPending = false;
    hideTip();
    m_fieldInputFree = true;
  }
  // A bar not fully shown takes no presses, and a reopening asked for after a drag waits until it
  // is back.
  if (m_state != kShown) {
    updateVisibility(dt, down);
    return -1;
  }
  const std::int32_t left = m_leftManager->update(dt, nullptr);
  if (left == kDoneButton) {
    if (holdDoneForBuySlotWords()) return -1;
    if (cGameState* game = cGameState::getInstance()) game->m_skipNextBattleSave = true;
    deleteBattleSave();
    setManagementMode(false);
    return -1;
  }
  if (left == kLeftButton) onLeftButton();
  // The last hero tower left the deck: the hero panel has nothing to show,
  // and the towers come back into view as at a mission start without heroes.
  if (m_reopenRequest == 1 && !management && usedHeroSlots() == 0) m_reopenRequest = 2;
  if (m_reopenRequest == 1) {
    m_leftSlide.request(cTowersBarPanelSlide::kOpening);
    m_rightSlide.request(cTowersBarPanelSlide::kClosing);
  } else if (m_reopenRequest == 2) {
    m_leftSlide.request(cTowersBarPanelSlide::kClosing);
    m_rightSlide.request(cTowersBarPanelSlide::kOpening);
  }
  m_reopenRequest = 0;
  const std::int32_t m = m_rightManager->update(dt, nullptr);
  if (m == kRightButton) onRightButton();
  const std::int32_t h = m_heroSlots->update(dt);
  // Ids from 1 to kMaxTowerSlots are tower slots, so id 3 becomes type 2. They are not taken in
  // the hero phase, when these slots are not drawn. The hero deck reports a type directly, with -1
  // for no press.
  if (m >= 1 && m <= kMaxTowerSlots && !management) {
    m_draggedWorldNumber = currentWorldNumber();
    if (cGameState* game = cGameState::getInstance()) game->m_draggedHeroSlot = 0;
    m_draggedFromHeroSlot = false;
    beginSlotPress(m - 1, pointer);
  } else if (h != -1) {
    m_draggedWorldNumber = m_heroSlots->getPressedWorldNumber();
    m_draggedFromHeroSlot = true;
    beginSlotPress(h, pointer);
  }
  return -1;
}

std::int32_t cTowersBarV1::updateInSector(float dt, bool down, const Engine::cVector2& pointer,
                                          bool* heroFlag) {
  // An open dialog has the input to itself: the deck is updated, but no panel moves and no drag
  // starts.
  if (!m_heroSlots->noDialogOpen()) {
    m_heroSlots->update(dt);
    return -1;
  }
  if (m_rightSlide.m_state == cTowersBarPanelSlide::kClosed) {
    m_rightSlide.update(dt);
    placeRightPanel(m_rightSlide.m_position);
  }
  refreshLeftPanel();
  if (m_state != kShown) {
    updateVisibility(dt, down);
    return -1;
  }
  if (!m_pressPending) return -1;
  // After the button is let go the distance counts as 0, so no tower is handed out. While it is
  // held, the pointer has to move by more than m_hideLength: with a limit of 40, a move of (30,
  // 40) is 50 and starts the drag.
  const Engine::cVector2 q = down ? pointer : m_pressPosition;
  const Engine::cVector2 d = q - m_pressPosition;
  const bool far = std::sqrt(d.x * d.x + d.y * d.y) > m_hideLength;
  if (down && !far) return -1;
  hideTip();
  m_pressPending = false;
  m_state = kHiding;
  m_fieldInputFree = true;
  if (!far) return -1;
  if (heroFlag) *heroFlag = m_draggedFromHeroSlot;
  // The panel the tower came from opens again when the drag is over: 1 for the hero panel, 2 for
  // the tower panel. updateIdle() acts on it.
  m_reopenRequest = m_draggedFromHeroSlot ? 1 : 2;
  return m_draggedType;
}

std::int32_t cTowersBarV1::updatePanelDrag(float dt, bool down, const Engine::cVector2& pointer,
                                           bool management) {
  if (management || !down) return -1;
  const bool overLeft = isPointOverBack(m_leftBack, pointer, m_leftBackSize);
  const bool overRight = isPointOverBack(m_rightBack, pointer, m_rightBackSize);
  // Once a panel has been touched the drag goes on even when the pointer leaves its back;
  // updateIdle() clears the marks.
  if (!m_leftTouched && !m_rightTouched && !overLeft && !overRight) return -1;
  // The slots get no input while a panel is dragged, or the same touch could also press one.
  // updateIdle() turns it on again.
  m_heroSlots->setInputEnabled(false);
  m_pressPending = false;
  hideTip();
  const float dx = m_dragTracker->getDragDelta().x;
  if (overLeft || m_leftTouched) {
    const std::int32_t rs = m_rightSlide.m_state;
    // The other panel's slide is still advanced, so that the closing asked for below plays out
    // during the drag.
    if (rs == cTowersBarPanelSlide::kOpen || rs == cTowersBarPanelSlide::kClosing) {
      m_rightSlide.update(dt);
      placeRightPanel(m_rightSlide.m_position);
    }
    m_leftTouched = true;
    if (dx < 0.0f) m_leftSlide.request(cTowersBarPanelSlide::kClosing);
    if (dx > 0.0f) {
      m_leftSlide.request(cTowersBarPanelSlide::kOpening);
      m_rightSlide.request(cTowersBarPanelSlide::kClosing);
    }
    const Engine::cVector2 c = m_leftSlide.m_position + Engine::cVector2(dx, 0.0f);
    // The panel follows the pointer strictly between its two ends, and a step past an end is
    // dropped. With start 0, target 170 and position 160, a step of 20 would give 180, so it stays
    // at 160 and the requested move covers the rest.
    if (m_leftSlide.m_start.x < c.x && c.x < m_leftSlide.m_target.x) {
      m_leftSlide.m_position = c;
      placeLeftPanel(c);
    }
  } else {
    const std::int32_t ls = m_leftSlide.m_state;
    if (ls == cTowersBarPanelSlide::kOpen || ls == cTowersBarPanelSlide::kClosing) {
      m_leftSlide.update(dt);
      placeLeftPanel(m_leftSlide.m_position);
    }
    // Mirror image of the left panel: the right one opens to the left, so a negative dx opens it
    // and its target lies left of its start.
    m_rightTouched = true;
    if (dx < 0.0f) {
      m_rightSlide.request(cTowersBarPanelSlide::kOpening);
      m_leftSlide.request(cTowersBarPanelSlide::kClosing);
    }
    if (dx > 0.0f) m_rightSlide.request(cTowersBarPanelSlide::kClosing);
    const Engine::cVector2 c = m_rightSlide.m_position + Engine::cVector2(dx, 0.0f);
    if (m_rightSlide.m_target.x < c.x && c.x < m_rightSlide.m_start.x) {
      m_rightSlide.m_position = c;
      placeRightPanel(c);
    }
  }
  return -1;
}

void cTowersBarV1::followScreenSize() {
  // The panels' points hang from the screen's bottom corners and move with
  // them; what the player (or a lesson) opened stays open and what was
  // closed stays closed, so a battle looks the same at every window size
  // and after fullscreen is switched. A panel on its way ends where it was
  // going.
  const auto resting = [](std::int32_t state) {
    return state == cTowersBarPanelSlide::kOpening || state == cTowersBarPanelSlide::kOpen
               ? cTowersBarPanelSlide::kOpen
               : cTowersBarPanelSlide::kClosed;
  };
  const std::int32_t left =
      m_managementMode ? cTowersBarPanelSlide::kOpen : resting(m_leftSlide.m_state);
  const std::int32_t right = resting(m_rightSlide.m_state);
  // resolve() writes fresh points over the shifted ones, so the bases are taken right after it,
  // before the updates below shift m_start again.
  m_leftSlide.resolve();
  m_rightSlide.resolve();
  m_leftBase = m_leftSlide.m_start;
  m_rightBase = m_rightSlide.m_start;
  // The closed point of a one-slot deck depends on the state it rests in.
  m_leftSlide.enterState(left);
  updateLeftTarget();
  updateLeftStart();
  updateRightStart();
  // The first call set the state that the start point depends on; this one puts the panel at the
  // points worked out since.
  m_leftSlide.enterState(left);
  m_rightSlide.enterState(right);
  placePanels(m_hideOffset);
}

void cTowersBarV1::draw() {
  // Checked before anything is drawn, so the panels are not shown at the corners of the old size.
  if (gfxRenderer::screenSizeChanged()) followScreenSize();
  const bool leftShown = usedHeroSlots() > 0 || m_managementMode;
  if (m_leftButton) m_leftButton->m_visible = leftShown;
  if (m_leftBack) m_leftBack->m_visible = leftShown;
  m_leftManager->draw();
  if (!m_managementMode) m_rightManager->draw();
  if (leftShown) m_heroSlots->draw();
}

void cTowersBarV1::save(Engine::iFile* file) { m_heroSlots->save(file); }

void cTowersBarV1::restore(Engine::iFile* file) {
  m_heroSlots->restore(file);
  // The loaded deck may hold a different number of hero towers, and that number decides which
  // panel is open. In the hero phase the panels stay where setManagementMode() put them.
  if (!m_managementMode) layoutPanels();
}

bool cTowersBarV1::check(cSaveReader& reader) const { return m_heroSlots->check(reader); }
