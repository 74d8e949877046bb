// The shop screen: layout, columns, lock overlays, the briefing after a
// mission and the way out.
#include "Shop/cShopExtendedView.h"

#include <string>

#include "Battle/cGame.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iReportSystem.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/panels/cTabbedControlBase.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/LayoutTags.h"
#include "Menus/selection/cMissionGoalsView.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/ShopAppLink.h"
#include "Shop/ShopBankLink.h"
#include "Shop/cHeroTowersCollectionPage.h"
#include "Shop/cPageTower.h"
#include "Shop/cPageTowers.h"
#include "Shop/cShopColumnPage.h"
#include "Shop/Bank/cBankDialog.h"
#include "ShopHints.h"
#include "Widgets/cToolTip.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cAnimatedText.h"

namespace {

constexpr int kTutorialType = 5;
// The analytics place of a running wave.
constexpr int kPlaceWave = 2;

const char* key(unsigned index) { return getGameStateKeyName(index); }

void removeAllEffects() {
  if (cExplodingManager* particles = getExplodingManager()) particles->removeAllEffects();
}

// Accepts a null node and gives null for a missing child, so callers can look up a child without
// checking the parent first.
Engine::iXML* childOf(Engine::iXML* node, const char* name) {
  Engine::iXML* child = nullptr;
  if (!node || !node->getChild(name, child)) return nullptr;
  return child;
}

}  // namespace

// draw compares these names with the active column's name to find which lock state applies. An
// unknown type gives an empty string.
std::string getShopColumnTypeName(const int& type) {
  switch (type) {
    case kShopColumnTowers:
      return "towers";
    case kShopColumnSupplies:
      return "supplies";
    case kShopColumnCollections:
      return "collections";
    case kShopColumnBaseUpgrades:
      return "base_upgrades";
    default:
      return std::string();
  }
}

// Lets code that holds no pointer to the shop ask for the answer; without a shop instance nothing
// happens.
void showNotEnoughStars(bool inShop) {
  if (cShopExtendedView* view = cShopExtendedView::getInstance()) view->showNotEnoughStars(inShop);
}

void showNotEnoughCoins(bool inShop) {
  if (cShopExtendedView* view = cShopExtendedView::getInstance()) view->showNotEnoughCoins(inShop);
}

cShopExtendedView::cShopExtendedView() {
  // The first view built stays the instance. The destructor clears only its own registration, so a
  // second view neither replaces the first nor unregisters it.
  if (!s_instance) s_instance = this;
  // The shop brings its own backdrop (the layout's "veil").
  setModal(false);
}

cShopExtendedView::~cShopExtendedView() {
  // The switch keeps a raw pointer to a child widget and cancel touches that widget, so this runs
  // while the children still exist.
  m_pendingSwitch.cancel();
  for (int i = kOverlayCount - 1; i >= 0; --i) {
    delete m_lockOverlays[std::size_t(i)];
    m_lockOverlays[std::size_t(i)] = nullptr;
  }
  m_briefing.reset();
  delete m_tabControl;
  m_tabControl = nullptr;
  if (s_instance == this) s_instance = nullptr;
}

// Numbers count from 1, as the lock state values do: 1 gives slot 0, kOverlayCount gives the last
// slot, and anything outside that range gives null.
guiUnion* cShopExtendedView::getOverlay(int number) const {
  return number >= 1 && number <= kOverlayCount ? m_lockOverlays[std::size_t(number - 1)] : nullptr;
}

// An empty result means that no column is active; callers test for it before they report or store
// the name.
std::string cShopExtendedView::getActiveColumnName() const {
  if (!m_tabControl) return std::string();
  const int active = m_tabControl->getActivePageIndex();
  if (active < 0) return std::string();
  return m_tabControl->getPages()[std::size_t(active)]->getName();
}

// Builds the screen and opens it. open comes last because it selects a page in the tab control
// that load creates.
void cShopExtendedView::loadLayout() {
  removeAllEffects();
  const XmlHandle root = adoptXml(openLayout(kLayout));
  load(root.get());
  // The button is deleted, not hidden, because update takes a missing continue id to mean that
  // close returns to the mode behind instead of to mission selection.
  if (!m_showContinue && m_childManager) {
    const std::int32_t continueId = getChildId("continue");
    if (continueId != 0) {
      m_childManager->deleteObject(continueId);
      m_childNames.erase(continueId);
    }
  }
  if (cGameState* game = cGameState::getInstance()) game->setIntValue(key(GameStateKeys::kNewPacksAlreadyShown), 1);
  open();
}

// Reads the dialog and its tabs from shop_back, and the lock overlays from locked_states beside
// it. A missing part ends the load at that point: without tab_control the overlays are not read
// either.
void cShopExtendedView::load(Engine::iXML* node) {
  Engine::iXML* back = childOf(node, "shop_back");
  if (!back) return;
  cTemplateDialog::load(back);
  checkChild("continue");
  tagWidgets();
  Engine::iXML* tabs = childOf(back, "tab_control");
  if (!tabs) return;

  // On a first load this deletes null, which does nothing; on a reload it frees the earlier
  // control.
  delete m_tabControl;
  m_tabControl = new cTabbedControlBase(getNextChildId(), tabs);
  m_tabControl->m_visible = true;
  m_tabControl->m_enabled = true;
  m_tabControl->m_activePageSignal.connect(this, &cShopExtendedView::onTabChanged);
  const int count = tabs->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    std::string name;
    if (!tabs->getChildAt(i, child, &name) || !child || name != "shop_column") continue;
    if (cShopColumnPage* page = createColumnPage(m_tabControl, child)) m_tabControl->addPage(page);
  }

  Engine::iXML* locked = childOf(node, "locked_states");
  if (!locked) return;
  // Overlay children past kOverlayCount are ignored. The child at index 0 fills slot 0, is tagged
  // locked_1 and is shown for lock value 1. A child that cannot be read leaves its slot as it was,
  // and the later ones keep their numbers.
  const int overlays = std::min(locked->getChildCount(), kOverlayCount);
  for (int i = 0; i < overlays; ++i) {
    Engine::iXML* child = nullptr;
    if (!locked->getChildAt(i, child, nullptr) || !child) continue;
    auto* overlay = new guiUnion(getNextChildId());
    delete m_lockOverlays[std::size_t(i)];
    m_lockOverlays[std::size_t(i)] = overlay;
    overlay->load(child);
    tagUnionChildren(*overlay, kLayout, "locked_" + std::to_string(i + 1));
  }
}

void cShopExtendedView::tagWidgets() {
  tagUnionChildren(*this, kLayout);
}

// Picks the page class from the node's type attribute, loads it and tags its widgets with their
// place in the layout. An unknown type gives null, and load then adds no page for that node.
cShopColumnPage* cShopExtendedView::createColumnPage(cTabbedControlBase* tabs, Engine::iXML* node) {
  if (!node) return nullptr;
  std::string type;
  Engine::parseStringW(type, node->getAttribute("type"));
  cShopColumnPage* page = nullptr;
  const std::int32_t id = getNextChildId();
  if (type == "towers") {
    page = new cPageTowers(id, tabs, type);
  } else if (type == "collections") {
    page = new cHeroTowersCollectionPage(id, tabs, type);
  } else if (type == "base_upgrades") {
    page = new cShopColumnPage(id, tabs, type);
  } else {
    Engine::debugPrint("(WW) Unknown page type of column (type = %s) in "
                       "'cShopExtendedView::createColumnPage'.",
                       type.c_str());
    return nullptr;
  }
  page->load(node);
  if (page->getName() != "towers") tagUnionChildren(*page, kLayout, page->getName());
  // The tab button is held by the tab manager and not by the page, so the tagging of the page's
  // children does not reach it and it is tagged by hand.
  if (guiManager* tab = page->getTabManager())
    if (guiObject* button = tab->getObject(page->getTabId())) {
      button->m_layoutFile = kLayout;
      button->m_layoutElement = page->getName() + "/tab_button";
    }
  return page;
}

// The base class has the first say; only types it does not make get here. info_stars is an
// animated text that starts out with the current star balance. Null means the type is unknown here
// too.
guiObject* cShopExtendedView::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* made = cTemplateDialog::createObject(node, typeName)) return made;
  if (typeName != "info_stars" && typeName != "animated_text") return nullptr;
  auto* text = new cAnimatedText(getNextChildId(), node);
  if (typeName == "info_stars")
    if (cGameState* game = cGameState::getInstance()) text->setValue(game->getStars(), true);
  return text;
}

void cShopExtendedView::onLoaded() {
  // The handlers are plain functions, so the view travels as listener data. getData finds it again
  // by the same action and handler, and both must match the registration.
  const auto data = reinterpret_cast<guiListenerData>(this);
  addChildActionListener("close", kActionRelease, onShopCloseReleased, data);
  addChildActionListener("continue", kActionRelease, onShopContinueReleased, data);
}

void cShopExtendedView::onShopCloseReleased(guiObject* sender) {
  auto* view = reinterpret_cast<cShopExtendedView*>(sender->getData(kActionRelease, onShopCloseReleased));
  if (view) view->closeByShop();
}

// Shared by the close button and the back key. Lock states, tips and the mode to go to are handled
// later in update, which recognises the close id.
void cShopExtendedView::closeByShop() {
  if (const auto& resetAds = getShopAppLink().resetAdsState) resetAds();
  removeAllEffects();
  close();
}

// Does only the cleanup. The briefing is opened by update when it sees the continue id as the
// clicked one.
void cShopExtendedView::onShopContinueReleased(guiObject* sender) {
  if (const auto& resetAds = getShopAppLink().resetAdsState) resetAds();
  removeAllEffects();
}

void cShopExtendedView::open() {
  cTemplateDialog::open();
  cGameState* game = cGameState::getInstance();
  // Returns to the page whose name update stored last; the name is empty if none was ever stored.
  if (m_tabControl && game) m_tabControl->selectPage(game->getStringValue(key(GameStateKeys::kShopLastOpenedPage), ""));
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
    const int count = game ? game->getIntValue(key(GameStateKeys::kHeroTowersInCollectionAdditional), 0) +
                                 game->getSlotHeroTowersCount()
                           : 0;
    reports->reportEvent("heroes_count", "count", std::to_string(count).c_str(), nullptr);
  }
}

void cShopExtendedView::onTabChanged(unsigned, int) {
  const std::string active = getActiveColumnName();
  // Covers a signal that comes while no page is active; nothing is reported for it.
  if (active.empty()) return;
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportEvent("show_shop", "tab", active.c_str(), nullptr);
}

// Outside the shop the bank page is asked for at once, and only through the link. Inside, the star
// balance glows first and the page change is left to m_pendingSwitch.
void cShopExtendedView::showNotEnoughStars(bool inShop) {
  if (!inShop) {
    if (const auto& showPage = getShopBankLink().showPage) showPage("conversion_page");
    return;
  }
  auto* counter = dynamic_cast<cAnimatedText*>(getChild("info_stars"));
  if (!counter) return;
  // With a bank to go to, its page answers after the glow. Without one the
  // answer is the stars hint's words at the glowing balance, long enough to
  // be read wherever the player looked.
  if (bankCanShowPages()) {
    m_pendingSwitch.start(kHintSeconds, "conversion_page", counter);
    return;
  }
  // When the time is up with no bank, tick finds nobody to ask for the page and simply ends the
  // glow.
  m_pendingSwitch.start(kStarsAnswerSeconds, "conversion_page", counter);
  cToolTip* tips = cToolTip::getInstance();
  const cRect balance = shop_hints::starsBalanceRect();
  // Without tips or a known place for the balance, the glow started above is the whole answer.
  if (!tips || balance.isEmpty) return;
  ToolTipTarget around;
  around.target = balance;
  shop_hints::keepShopControls(around);
  if (m_tabControl)
    for (cTabbedControlPageBase* page : m_tabControl->getPages())
      if (auto* column = dynamic_cast<cShopColumnPage*>(page); column && column->isActive())
        column->keepControlsClear(around);
  // The tip gets the same duration as the switch, so the words and the glow end together.
  tips->showFor(cPageTower::kStarsTip, around, kStarsAnswerSeconds);
}

// Names the same two routes that cPendingPageSwitch::tick tries when the delay ends. The two must
// stay in step, or a glow could promise a page that nobody shows.
bool cShopExtendedView::bankCanShowPages() {
  return getShopBankLink().showPage || cBankDialog::getInstance();
}

// Ends the glow and its words together. The tip has its own timer and would otherwise stay on
// screen after the counter stopped glowing.
void cShopExtendedView::endStarsAnswer() {
  m_pendingSwitch.cancel();
  if (cToolTip* tips = cToolTip::getInstance()) tips->closeTip(cPageTower::kStarsTip);
}

// Works like the stars answer but has no tip: the coin balance glows for kHintSeconds and then the
// page is asked for.
void cShopExtendedView::showNotEnoughCoins(bool inShop) {
  if (!inShop) {
    if (const auto& showPage = getShopBankLink().showPage) showPage("buy_page");
    return;
  }
  if (auto* counter = dynamic_cast<cAnimatedText*>(getChild("info_coins")))
    m_pendingSwitch.start(kHintSeconds, "buy_page", counter);
}

// Writes one value to all four column locks. In draw, 0 shows no overlay and a value from 1 to
// kOverlayCount shows the overlay of that number.
void cShopExtendedView::setAllLockStates(int value) {
  cGameState* game = cGameState::getInstance();
  if (!game) return;
  for (unsigned lock : {GameStateKeys::kPageUpgradesLockedState, GameStateKeys::kPageSuppliesLockedState, GameStateKeys::kPageBaseUpgradesLockedState,
                        GameStateKeys::kPageCollectionsLockedState})
    game->setIntValue(key(lock), value);
}

// Runs one frame and returns the clicked id, or 0. The pending switch and the offers badge come
// first; then an open briefing takes the whole frame. Only without a briefing do the shop's
// buttons, the steps for leaving and the active column run.
std::int32_t cShopExtendedView::update(float elapsed) {
  m_pendingSwitch.tick(elapsed);

  const ShopBankLink& bank = getShopBankLink();
  const int offers = bank.countNewOffers ? bank.countNewOffers() : 0;
  if (auto* number = dynamic_cast<guiText*>(getChild("number"))) {
    number->setText(std::to_wstring(offers));
    number->m_visible = offers > 0;
  }
  if (guiObject* numberBack = getChild("number_back")) numberBack->m_visible = offers > 0;

  cGameState* game = cGameState::getInstance();
  if (!game) return 0;

  const ShopAppLink& app = getShopAppLink();
  if (m_briefing) {
    m_briefing->update(elapsed);
    const int result = m_briefing->getResult();
    if (result == cMissionGoalsView::kAccepted) {
      // With no battle to go to, an accepted briefing stays open and its result is checked again
      // on the next frame.
      if (app.hasBattle && app.hasBattle()) {
        m_briefing.reset();
        // Pressing continue kept the lock states in case the player came back from the briefing.
        // Accepting it leaves the shop for good, so they are cleared now.
        setAllLockStates(0);
        // Back to the battle: the shop unloads itself on the way, and the
        // towers bar's panels rest where a mission starts them.
        close();
        if (app.returnToModeBehind) app.returnToModeBehind();
        if (cGame* battle = getGame())
          if (cTowersBarV1* bar = battle->getTowersBar()) bar->layoutPanels();
        if (app.setEventPlace) app.setEventPlace(kPlaceWave, 0);
      }
    } else if (result == cMissionGoalsView::kClosed || takeBackRequest()) {
      // The back key left to the briefing (no dialog of it took it) is its
      // close button: back to the shop.
      m_briefing.reset();
    }
    // The shop under the briefing gets no update, even on the frame that closes the briefing, so
    // one press cannot act on both.
    return 0;
  }

  if (auto* stars = dynamic_cast<cAnimatedText*>(getChild("info_stars")))
    stars->setValue(game->getStars(), true);

  const std::int32_t closeId = getChildId("close");
  const std::int32_t continueId = getChildId("continue");
  std::int32_t clicked = cTemplateDialog::update(elapsed);
  // The back key is the close button (once no dialog over the shop took it).
  if (clicked == 0 && closeId != 0 && m_enabled && takeBackRequest()) {
    closeByShop();
    // Reported as a click on close, so the back key goes through the same leaving steps below as
    // the button.
    clicked = closeId;
  }
  // A click on the dialog's own widgets calls off the page change, which would otherwise open over
  // whatever was clicked. Clicks inside a column do not count: the tab control is updated later
  // and its result is not read.
  if (clicked != 0 && m_pendingSwitch.isArmed()) m_pendingSwitch.cancel();

  cTutorialManager* tutorials = game->getTutorialManager();
  cTutorial* step = tutorials ? tutorials->findTutorial(kTutorialType) : nullptr;
  // The continue button glows at stage 2. The value is taken before leaving moves the step to
  // stage 3, so the glow is still set on that frame and goes out at the next update that gets this
  // far.
  const bool glow = step && step->getStage() == 2;
  // An absent button has id 0, which would equal clicked on an idle frame; hence the test for a
  // real click.
  const bool leaving = clicked != 0 && (clicked == closeId || clicked == continueId);
  if (glow && leaving) step->setStage(3);
  if (auto* next = dynamic_cast<guiButton*>(getChild("continue"))) next->setGlow(glow);

  if (leaving) {
    // The lock states belong to this opening of the shop: they go when the
    // shop is left, not when the briefing opens over it (back from the
    // briefing, the columns look as they did).
    if (clicked != continueId) setAllLockStates(0);
    endStarsAnswer();
    if (m_tabControl)
      for (cTabbedControlPageBase* page : m_tabControl->getPages())
        if (auto* column = dynamic_cast<cShopColumnPage*>(page)) column->closeHint();
    // Close leads to mission selection when the shop has a continue button, and to the mode behind
    // when it has none.
    if (clicked == closeId && continueId != 0) {
      if (app.switchToMissionSelection) app.switchToMissionSelection();
      return clicked;
    }
    // Returns 0 because the shop stays open beneath the briefing, so the caller must not take this
    // for a click that leaves.
    if (clicked == continueId) {
      showMissionBriefing();
      return 0;
    }
    if (app.returnToModeBehind) app.returnToModeBehind();
    return clicked;
  }
  // Not reached on a frame that leaves the shop, so a column cannot act on the press that closed
  // it.
  if (m_enabled && m_tabControl) {
    m_tabControl->update(elapsed);
    // Stored on each such frame, so open can bring back this column next time.
    const std::string active = getActiveColumnName();
    if (!active.empty()) game->setStringValue(key(GameStateKeys::kShopLastOpenedPage), active.c_str());
  }
  return clicked;
}

// Replaces any earlier briefing. Without a game state it opens with no mission set.
void cShopExtendedView::showMissionBriefing() {
  cGameState* game = cGameState::getInstance();
  m_briefing = std::make_unique<cMissionGoalsView>();
  if (game) m_briefing->setMission(game->m_currentWorld, game->m_currentMission);
  m_briefing->open();
}

// Draws from back to front: dialog, tabs with the active column, lock overlay, close button,
// briefing.
void cShopExtendedView::draw() {
  cTemplateDialog::draw();
  cGameState* game = cGameState::getInstance();
  if (game && m_tabControl) {
    m_tabControl->draw();
    // All overlays start hidden each frame, and at most one is shown again. If the supplies column
    // is active and its lock value is 2, m_lockOverlays[1] is drawn; locks of the other columns
    // are passed over.
    for (guiUnion* overlay : m_lockOverlays)
      if (overlay) overlay->m_visible = false;
    const std::string active = getActiveColumnName();
    const std::pair<int, unsigned> locks[] = {{kShopColumnTowers, GameStateKeys::kPageUpgradesLockedState},
                                              {kShopColumnSupplies, GameStateKeys::kPageSuppliesLockedState},
                                              {kShopColumnBaseUpgrades, GameStateKeys::kPageBaseUpgradesLockedState},
                                              {kShopColumnCollections, GameStateKeys::kPageCollectionsLockedState}};
    for (const auto& [column, lock] : locks) {
      const int value = game->getIntValue(key(lock), 0);
      if (value < 1 || value > kOverlayCount) continue;
      if (active != getShopColumnTypeName(column)) continue;
      if (guiUnion* overlay = m_lockOverlays[std::size_t(value - 1)]) overlay->m_visible = true;
    }
    for (guiUnion* overlay : m_lockOverlays)
      if (overlay && overlay->m_visible) overlay->draw();
  }
  // Drawn after the overlays, so that a locked column does not cover the way out.
  if (guiObject* close = getChild("close"))
    if (close->m_visible) close->draw();
  if (m_briefing) m_briefing->draw();
}

// Frees what load built but keeps the view itself. The freed pointers are set to null, which the
// other methods test for, so a later call finds an empty shop and not dead widgets.
void cShopExtendedView::unloadResources() {
  // The pending hint points at a counter that goes with the widgets, and
  // its words at the balance.
  endStarsAnswer();
  if (m_childManager) m_childManager->clear();
  // The names go together with the objects, so that no id of a deleted widget is left to look up.
  m_childNames.clear();
  delete m_tabControl;
  m_tabControl = nullptr;
  m_briefing.reset();
  for (int i = kOverlayCount - 1; i >= 0; --i) {
    delete m_lockOverlays[std::size_t(i)];
    m_lockOverlays[std::size_t(i)] = nullptr;
  }
  // Closed as well as hidden: a hidden dialog left with the dialogs manager
  // would still take every frame's input.
  close();
  // Comes last, so that the lock states and the last opened page set during the visit are saved
  // with the rest.
  if (cGameState* game = cGameState::getInstance()) game->saveGame();
}
