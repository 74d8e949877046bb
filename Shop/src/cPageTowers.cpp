/*
 * Runs the shop's tower column: selector buttons switch one cPageTower between towers, and the
 * chosen index is kept in the game state. load must come first, as it creates the tower page; the
 * other methods test for that page and do without it. While active, an update serves the tower
 * page before the selectors, and a failed purchase brings up the not-enough-stars dialog.
 */
#include "Shop/cPageTowers.h"

#include "Engine/iXML.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Menus/LayoutTags.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/cPageTower.h"
#include "Shop/cPageTowerSub.h"
#include "Shop/cShopExtendedView.h"
#include "ShopHints.h"
#include "Widgets/cToolTip.h"

namespace {

constexpr const char* kSelectorNames[cPageTowers::kSelectorCount] = {
    "btntower_a", "btntower_b", "btntower_c", "btntower_d", "btnpacks"};

}  // namespace

cPageTowers::cPageTowers(std::int32_t id, cTabbedControlBase* tabs, const std::string& type)
    : cShopColumnPage(id, tabs, type) {}

cPageTowers::~cPageTowers() { delete m_towerPage; }

void cPageTowers::load(Engine::iXML* node) {
  cGameState* game = cGameState::getInstance();
  Engine::iXML* world = game ? findWorldNode(node, game->m_currentWorld) : nullptr;
  if (!world) return;
  cShopColumnPage::load(world);
  const Engine::cVector2 offset(0.0f, 0.0f);
  // A second load replaces the page, so the old one goes first; the new page is built for the
  // world current at this moment.
  delete m_towerPage;
  m_towerPage = new cPageTower(world, &offset);
  for (int i = 0; i < kSelectorCount; ++i) {
    auto* button = new guiButtonEx(kFirstSelectorId + i, world, kSelectorNames[i]);
    m_childManager->addObject(button);
    m_childNames[button->m_id] = kSelectorNames[i];
  }
  tagUnionChildren(*this, cShopExtendedView::kLayout, "towers");

  const char* key = getGameStateKeyName(GameStateKeys::kShopLastOpenedTowerUpgrade);
  const int pages = int(m_towerPage->getSubPages().size());
  int last = game->getIntValue(key, 0);
  // A stored choice with no page behind it (a selector without a page, a
  // world with fewer towers) would open the column empty every time.
  if (last < 0 || last >= pages) last = 0;
  // Each page is made active once, last to first, before the remembered one. The loop overwrites
  // the stored choice, so it is written back afterwards.
  for (int i = pages - 1; i >= 0; --i) {
    game->setIntValue(key, i);
    m_towerPage->selectTower(i, true);
  }
  game->setIntValue(key, last);
  m_towerPage->selectTower(last, true);
}

// An index without a page is stored too; load turns it into 0.
void cPageTowers::selectTowerIndex(int index, bool instant) {
  if (cGameState* game = cGameState::getInstance())
    game->setIntValue(getGameStateKeyName(GameStateKeys::kShopLastOpenedTowerUpgrade), index);
  if (m_towerPage) m_towerPage->selectTower(index, instant);
}

void cPageTowers::draw() {
  cTabbedControlPageBase::draw();
  if (isActive()) {
    if (m_towerPage) m_towerPage->draw();
    if (cExplodingManager* particles = getExplodingManager()) particles->drawEffects();
    return;
  }
  // Leaving the column during stage 1 puts the lesson back to 0, so that the buy hint is offered
  // again on return.
  cGameState* game = cGameState::getInstance();
  cTutorialManager* tutorials = game ? game->getTutorialManager() : nullptr;
  cTutorial* step = tutorials ? tutorials->findTutorial(cPageTower::kTutorialType) : nullptr;
  if (step && step->getStage() == 1) step->setStage(0);
}

std::int32_t cPageTowers::update(float elapsed) {
  cGameState* game = cGameState::getInstance();
  // While the column is locked, even its selectors are not updated.
  if (game &&
      game->getIntValue(getGameStateKeyName(GameStateKeys::kPageUpgradesLockedState), 0) > 0)
    return 0;
  if (!isActive()) {
    cTabbedControlPageBase::update(elapsed);
    return 0;
  }
  if (m_towerPage && m_towerPage->update(elapsed) && m_towerPage->hasBuyFailed())
    showNotEnoughStars(true);
  // The click is returned as well, so the caller still sees a selector's id.
  const std::int32_t clicked = cTabbedControlPageBase::update(elapsed);
  if (clicked >= kFirstSelectorId && clicked < kFirstSelectorId + kSelectorCount)
    selectTowerIndex(clicked - kFirstSelectorId, false);
  return clicked;
}

// Adds the buttons of the tower page and of the active tower's levels; those of the other towers
// are left out, as they are disabled.
void cPageTowers::keepControlsClear(ToolTipTarget& around) const {
  if (!m_towerPage) return;
  shop_hints::keepButtons(around, m_towerPage->getManager());
  if (cPageTowerSub* sub = m_towerPage->getActiveSubPage())
    shop_hints::keepButtons(around, sub->getManager());
}

std::vector<unsigned> cPageTowers::getHintTips() const {
  return {cPageTower::kBuyTip, cPageTower::kStarsTip};
}
