// The tower page: information widgets over the active sub-page, the buy
// button and the buy tutorial.
#include "Shop/cPageTower.h"

#include "Battle/enemies/cEnemyManager.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Events/Notifications/cNotification.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cPerks.h"
#include "Progress/cTowersHierarchy.h"
#include "Progress/cTutorialManager.h"
#include "Shop/cPageTowerSub.h"
#include "Shop/cTowerLevelButton.h"
#include "Shop/cTowerStars.h"
#include "ShopHints.h"
#include "ShopPrice.h"
#include "Widgets/TextFormat.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cToolTip.h"

namespace {

constexpr int kBigRank = 2;
// Enemy unit ids a level can be asked about.
constexpr int kUnitIds = 8;
// The achievements of the worlds' tower trees.
constexpr int kFirstTreesAchievement = 15;
constexpr int kLastTreesAchievement = 17;

int currentWorldNumber() {
  cGameState* game = cGameState::getInstance();
  return getWorldNumber(game ? game->m_currentWorld : 0);
}

Engine::iXML* childOf(Engine::iXML* node, const char* name) {
  Engine::iXML* child = nullptr;
  if (!node || !node->getChild(name, child)) return nullptr;
  return child;
}

}  // namespace

// Builds the widgets from the "page_towers" node. Without that node only the empty manager is
// made, which is why selectTower, refreshSelection and runTutorial test m_buyButton.
cPageTower::cPageTower(Engine::iXML* world, const Engine::cVector2* offset)
    : m_manager(std::make_unique<guiManager>()) {
  Engine::iXML* page = childOf(world, "page_towers");
  if (!page) return;
  m_title = new guiText(0, page, "info_title");
  m_description = new guiText(0, page, "info_description");
  m_unavailable = new guiText(0, page, "info_unavailable");
  m_buyButton = new cPriceButton(kBuyButtonId, page, "btn_buy_tower");
  m_stars = new cTowerStars(0, page, "info_stars");
  for (guiObject* widget :
       {static_cast<guiObject*>(m_title), static_cast<guiObject*>(m_description),
        static_cast<guiObject*>(m_unavailable), static_cast<guiObject*>(m_buyButton),
        static_cast<guiObject*>(m_stars)})
    m_manager->addObject(widget);
  // The listeners are static, so the page's address travels as their data, and each one fetches it
  // back by the same action and function. The page must stay at that address while the button can
  // still send events.
  const auto data = reinterpret_cast<guiListenerData>(this);
  m_buyButton->addActionListener(kActionPress, onBuyTowerPressed, data);
  m_buyButton->addActionListener(kActionRelease, onBuyTowerReleased, data);
  m_buyButton->addActionListener(kActionUnhover, onBuyTowerUnhovered, data);
  m_starsHome = m_stars->getPosition();
  // The layout's own words serve as the pattern for showShortfall, so they are saved before the
  // text is first replaced. A layout without this node has no shortfall message.
  if (childOf(page, "info_shortfall")) {
    m_shortfall = new guiText(0, page, "info_shortfall");
    m_shortfallPattern = Engine::wideToUtf8(m_shortfall->getText());
    m_shortfall->m_visible = false;
    m_manager->addObject(m_shortfall);
  }

  if (Engine::iXML* pages = childOf(page, "pages")) {
    const int count = pages->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (!pages->getChildAt(i, child, nullptr) || !child) continue;
      // The tower type is the page's place in m_subPages, not i: if the second of three children
      // cannot be read, the third becomes type 1, and the index used by getActiveSubPage stays
      // equal to the type.
      m_subPages.push_back(new cPageTowerSub(int(m_subPages.size()), child, offset));
    }
  }

  if (Engine::iXML* icons = childOf(page, "effective_target_icons")) {
    const auto& unitIds = cEnemyManager::getEnemyUnitIds();
    const int count = icons->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (!icons->getChildAt(i, child, nullptr) || !child) continue;
      std::string unitName;
      Engine::parseStringW(unitName, child->getAttribute("enemy_id"));
      const auto unit = unitIds.find(unitName);
      if (unit == unitIds.end()) continue;
      const int kind = cEnemyManager::getEnemyUnitKind(unit->second);
      // The kind indexes m_targetIcons, so it must be in range. Of two icons with the same kind
      // the later one wins.
      if (kind < 0 || kind >= kTargetKinds) continue;
      TargetIcon& icon = m_targetIcons[kind];
      icon.sprite = std::make_unique<gfxSprite>(child);
      icon.shown = false;
      icon.layoutPosition = *icon.sprite->getPosition();
    }
  }
  if (offset) m_manager->setOriginAll(*offset);
}

cPageTower::~cPageTower() {
  for (cPageTowerSub* sub : m_subPages) delete sub;
}

cPageTowerSub* cPageTower::getActiveSubPage() const {
  return m_selected >= 0 && std::size_t(m_selected) < m_subPages.size()
             ? m_subPages[std::size_t(m_selected)]
             : nullptr;
}

// The stars are a widget of their own, not part of the button, so they have to follow its pressed
// offset by hand.
void cPageTower::onBuyTowerPressed(guiObject* sender) {
  auto* page = reinterpret_cast<cPageTower*>(sender->getData(kActionPress, onBuyTowerPressed));
  if (!page || !page->m_stars) return;
  page->m_stars->setPosition(page->m_stars->getPosition() + page->m_buyButton->getPressedOffset());
}

void cPageTower::onBuyTowerReleased(guiObject* sender) {
  auto* page = reinterpret_cast<cPageTower*>(sender->getData(kActionRelease, onBuyTowerReleased));
  // Set to the saved place rather than shifted back, so a release followed by an unhover cannot
  // move the stars twice.
  if (page && page->m_stars) page->m_stars->setPosition(page->m_starsHome);
}

void cPageTower::onBuyTowerUnhovered(guiObject* sender) {
  auto* page = reinterpret_cast<cPageTower*>(sender->getData(kActionUnhover, onBuyTowerUnhovered));
  if (page && page->m_stars) page->m_stars->setPosition(page->m_starsHome);
}

// The sub-pages are switched first because setActive puts a newly shown page back on its first
// level, which refreshSelection then reads. With index 1 of four, page 1 becomes active and the
// other three are hidden.
void cPageTower::selectTower(int index, bool instant) {
  m_selected = index;
  for (std::size_t k = 0; k < m_subPages.size(); ++k)
    m_subPages[k]->setActive(int(k) == index, instant);
  if (index >= 0 && std::size_t(index) < m_subPages.size()) {
    refreshSelection();
  } else if (m_buyButton) {
    // No tower chosen (the packs button): nothing can be bought.
    m_buyButton->m_visible = false;
    if (m_stars) m_stars->setFrames(0, 0);
  }
  update(0.0f);
}

// Brings the title, price, stars and icons in line with the selected level. It must run after a
// change of the selection or of the reached sub-level, since canBuySelected and showShortfall read
// the price back from the button.
void cPageTower::refreshSelection() {
  // The words spoke of the level that was selected before.
  hideShortfall();
  cPageTowerSub* sub = getActiveSubPage();
  if (!sub || !m_buyButton) return;
  cNode* node = sub->getSelectedNode();
  if (!node) {
    m_buyButton->m_visible = false;
    m_unavailable->m_visible = false;
    m_stars->setFrames(0, 0);
    return;
  }
  const int reached = node->getMaxSublevel();
  const int subLevels = levelSubLevels(*node);
  m_title->m_visible = true;
  m_description->m_visible = true;
  m_title->setText(sub->getSelectedTitle());
  m_description->setText(sub->getSelectedDescription(reached));
  // A missing price (-1) is shown as 0 but leaves the button disabled, so it cannot be taken as
  // free. With 3 sub-levels the button shows for reached values up to 3 and goes at 4; at -1 it
  // stays in view, disabled, beside the unavailable text.
  const int price = nextSublevelPrice(*node, reached);
  m_buyButton->setPrice(price < 0 ? 0 : price);
  m_buyButton->m_enabled = reached >= 0 && price >= 0;
  m_buyButton->m_visible = reached <= subLevels;
  m_buyButton->updateVisual();
  m_unavailable->m_visible = reached == -1;
  updateTargetIcons(node, reached);
  // The first number is what is owned, and the second adds one for the sub-level on offer: reached
  // 2 gives 2 and 3, a bought-out level gives the same number twice, a locked one 0 and 1.
  const int first = reached >= 0 ? reached : 0;
  m_stars->setFrames(first, m_buyButton->m_visible ? first + 1 : first);
  cPerks* perks = cPerks::getInstance();
  m_stars->setIcon(perks ? perks->getRankIcon(node->getIconName().c_str(),
                                              unsigned(currentWorldNumber()), kBigRank)
                         : nullptr);
}

void cPageTower::updateTargetIcons(cNode* node, int reached) {
  // Coefficients are read only from 0 to the sub-level count: with 3 sub-levels, a locked level's
  // -1 reads 0 and a bought-out 4 reads 3.
  const int level = std::clamp(reached, 0, levelSubLevels(*node));
  for (TargetIcon& icon : m_targetIcons) icon.shown = false;
  for (int unit = 0; unit < kUnitIds; ++unit) {
    if (node->getHitCoefficient(level, unit) <= 0.0f) continue;
    const int kind = cEnemyManager::getEnemyUnitKind(unit);
    if (kind >= 0 && kind < kTargetKinds) m_targetIcons[kind].shown = true;
  }
  // Shown icons close up into the leading layout places: if only kinds 0 and 2 are shown, kind 2
  // moves to the place of kind 1.
  int place = 0;
  for (TargetIcon& icon : m_targetIcons) {
    if (!icon.shown || !icon.sprite) continue;
    icon.sprite->setPosition(m_targetIcons[place].layoutPosition);
    ++place;
  }
}

bool cPageTower::canBuySelected(int stars) const {
  return m_buyButton && m_buyButton->m_visible && m_buyButton->m_enabled &&
         m_buyButton->getPrice() <= stars;
}

// Keeps clear what the player may press next: the shop's own buttons and
// tabs, the column's tower selectors, this page's buttons and the active
// tower's level buttons.
static ToolTipTarget hintTarget(const cRect& target, guiManager* page, guiManager* sub) {
  ToolTipTarget around;
  around.target = target;
  shop_hints::keepShopControls(around);
  shop_hints::keepButtons(around, page);
  shop_hints::keepButtons(around, sub);
  return around;
}

void cPageTower::showBuyHint() {
  cToolTip* tips = cToolTip::getInstance();
  if (!tips) return;
  cPageTowerSub* sub = getActiveSubPage();
  const ToolTipTarget around = hintTarget(ToolTipTarget::screenRectOf(m_buyButton), m_manager.get(),
                                          sub ? sub->getManager() : nullptr);
  tips->closeTip(kStarsTip);
  tips->show(kBuyTip, around, false, false);
}

void cPageTower::showStarsHint() {
  cToolTip* tips = cToolTip::getInstance();
  const cRect balance = shop_hints::starsBalanceRect();
  // The flag is set only after the balance has an area, so the request is repeated on later
  // updates until it can be placed, and then not made again.
  if (!tips || m_starsHintAsked || balance.isEmpty) return;
  m_starsHintAsked = true;
  cPageTowerSub* sub = getActiveSubPage();
  tips->show(kStarsTip, hintTarget(balance, m_manager.get(), sub ? sub->getManager() : nullptr),
             false, false);
}

// Runs on every update. A stage below 1 waits for enough stars, stage 1 makes the button glow and
// points at it, and a click on it moves the lesson to 2.
void cPageTower::runTutorial(std::int32_t clicked) {
  cGameState* game = cGameState::getInstance();
  cTutorialManager* tutorials = game ? game->getTutorialManager() : nullptr;
  // Before the shop's first frame on screen its buttons have no picture yet,
  // and a hint could not tell where they stand.
  if (!tutorials || !m_buyButton || !m_drawn) return;
  if (!tutorials->isTutorialShown(kTutorialType)) tutorials->startTutorial(kTutorialType);
  cTutorial* step = tutorials->findTutorial(kTutorialType);
  // The lesson asks only for what the player can do: with stars that fall
  // short of the selected sub-level it says how stars are earned and waits.
  if (step && step->getStage() < 1 && game->getStars() > 0) {
    if (canBuySelected(game->getStars())) {
      step->setStage(1);
      m_buyButton->setGlowEnabled(true);
      showBuyHint();
    } else {
      showStarsHint();
    }
  }
  // Also covers a lesson that is no longer found. A click handled below moves to stage 2 after
  // this test, so the glow goes out on the next update.
  if (!step || step->getStage() != 1) m_buyButton->setGlowEnabled(false);
  if (step && step->getStage() == 1 && clicked == kBuyButtonId) step->setStage(2);
}

// Gives the pattern the price and the balance in that order: a price of 40 with 25 stars passes
// 40, then 25. A purchase refused while the stars would cover the price shows nothing.
void cPageTower::showShortfall() {
  cGameState* game = cGameState::getInstance();
  if (!m_shortfall || !m_buyButton || !game) return;
  const int price = m_buyButton->getPrice();
  const int stars = game->getStars();
  if (price <= stars) return;
  std::wstring words;
  Engine::utf8ToWide(substituteIntegers(m_shortfallPattern, {price, stars}), words);
  m_shortfall->setText(words);
  m_shortfall->m_visible = true;
  m_shortfallLeft = kShortfallSeconds;
}

void cPageTower::hideShortfall() {
  if (m_shortfall) m_shortfall->m_visible = false;
  m_shortfallLeft = 0.0f;
}

// Returns true only when a press on the buy button bought nothing, which the column answers with
// the not-enough-stars dialog.
bool cPageTower::update(float elapsed) {
  if (m_shortfallLeft > 0.0f) {
    m_shortfallLeft -= elapsed;
    if (m_shortfallLeft <= 0.0f) hideShortfall();
  }
  // Inactive pages are updated too, so their fades can finish. This comes before the manager's
  // update, so a newly chosen level sets the price before the buy press is handled.
  for (cPageTowerSub* sub : m_subPages)
    if (sub->update(elapsed) && sub == getActiveSubPage()) refreshSelection();
  const std::int32_t clicked = m_manager->update(elapsed, nullptr);
  runTutorial(clicked);
  if (clicked != kBuyButtonId) return false;
  cPageTowerSub* sub = getActiveSubPage();
  if (sub && sub->buySelected()) {
    if (cNotification* notifications = getNotifications()) {
      cGameState* game = cGameState::getInstance();
      const int achievement = (game ? game->m_currentWorld : 0) + kTreesAchievementBase;
      if (achievement >= kFirstTreesAchievement && achievement <= kLastTreesAchievement)
        notifications->setAchievementProgress(achievement, float(getCompletionPercent()));
    }
    // The purchase may have moved the selection to a branch, so the widgets are read anew; then
    // the game is saved with the stars spent and the level raised.
    refreshSelection();
    if (cGameState* game = cGameState::getInstance()) game->saveGame();
    return false;
  }
  m_buyFailed = true;
  showShortfall();
  return true;
}

// Counts whole towers only and rounds down: one finished tower of three gives 33. The empty test
// also avoids dividing by zero.
int cPageTower::getCompletionPercent() {
  if (m_subPages.empty()) return 0;
  cTowersHierarchy* trees = getTowersHierarchy(unsigned(currentWorldNumber()));
  int complete = 0;
  for (cPageTowerSub* sub : m_subPages) {
    cNode* root = trees ? trees->getRootNode(unsigned(sub->getTowerType())) : nullptr;
    if (sub->isSubtreeComplete(root)) ++complete;
  }
  return 100 * complete / int(m_subPages.size());
}

void cPageTower::draw() {
  m_drawn = true;
  m_manager->draw();
  // The active page last: the first buttons of the others stay drawn and
  // may share its places.
  cPageTowerSub* active = getActiveSubPage();
  for (cPageTowerSub* sub : m_subPages)
    if (sub != active) sub->draw();
  if (active) active->draw();
  for (TargetIcon& icon : m_targetIcons)
    if (icon.shown && icon.sprite) icon.sprite->draw();
}
