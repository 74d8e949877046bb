/*
 * Builds one tower's tree of level buttons for the current world and sells its sub-levels. The
 * constructor walks the tree and restores each button from the saved state; a click picks the
 * level, and buySelected works on that choice. A button's index in the walk ties together its
 * widget id, its node and its saved value, so the three must keep the same order. A value of -1
 * means locked, 0 open with nothing bought, and the sub-level count plus one bought out. Buying
 * out a level opens its branches.
 */
#include "Shop/cPageTowerSub.h"

#include <string>

#include "Engine/iReportSystem.h"
#include "Engine/iXML.h"
#include "Gui/union/guiImageBackground.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/Currencies.h"
#include "Progress/GameStateKey.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "Shop/cShopExtendedView.h"
#include "Shop/cTowerLevelButton.h"
#include "ShopPrice.h"

namespace {

// Long enough to end every fade at once.
constexpr float kEndFades = 1000.0f;

// Stored by the world's number, as the battle's tower trees read it: a level
// bought here is the level the towers have in the world's missions.
const char* levelKey(int worldIndex, int towerType, int buttonIndex) {
  return formatGameStateKey3(GameStateKeys::kWorldTowerLevelMaxSublevel, getWorldNumber(worldIndex),
                             towerType, buttonIndex);
}

int currentWorldIndex(const cGameState& game) { return game.m_currentWorld; }

}  // namespace

cPageTowerSub::cPageTowerSub(int towerType, Engine::iXML* page, const Engine::cVector2* offset)
    : m_towerType(towerType), m_manager(std::make_unique<guiManager>()) {
  Engine::iXML* backgroundNode = nullptr;
  if (page) page->getChild("background", backgroundNode);
  auto* background = new guiImageBackground(kBackgroundId, backgroundNode);
  m_manager->addObject(background);
  m_backgrounds.push_back(background);

  Engine::iXML* towers = nullptr;
  cGameState* game = cGameState::getInstance();
  if (page && game && page->getChild("towers", towers) && towers) {
    const int worldNumber = getWorldNumber(currentWorldIndex(*game));
    cTowersHierarchy* trees = getTowersHierarchy(unsigned(worldNumber));
    if (cNode* root = trees ? trees->getRootNode(unsigned(towerType)) : nullptr) {
      addLevelButtons(root, towers);
      for (int i = 0; i < m_buttonCount; ++i) getButton(i)->loadPageSettings(page);
    }
  }
  if (offset) m_manager->setOriginAll(*offset);
  m_manager->notifyHide();
  // Every fade ends at once: the background and the buttons but the first
  // start transparent.
  m_manager->update(kEndFades, nullptr);
}

cPageTowerSub::~cPageTowerSub() = default;

// Numbers the tree parent first, then the whole first branch, then the second: a root with two
// leaf children gives 0, 1 and 2. The number is also part of the save key, so a different order
// would attach saved levels to other nodes. The count must go up before the recursion, or a child
// would take its parent's id.
void cPageTowerSub::addLevelButtons(cNode* node, Engine::iXML* towers) {
  cGameState* game = cGameState::getInstance();
  if (!game) return;
  const bool first = m_buttonCount == 0;
  auto* button = new cTowerLevelButton(kFirstButtonId + m_buttonCount, node, towers,
                                       node->getIconName().c_str(), first);
  // Nothing saved reads as -1, locked. The root has no parent to unlock it, so it starts at 1
  // instead.
  int value = game->getIntValue(levelKey(currentWorldIndex(*game), m_towerType, m_buttonCount), -1);
  if (first && value < 0) value = 1;
  button->setReached(value, false);
  m_manager->addObject(button);
  ++m_buttonCount;
  for (unsigned branch = 0; branch < 2; ++branch)
    if (cNode* child = node->getChild(branch)) addLevelButtons(child, towers);
}

cTowerLevelButton* cPageTowerSub::getButton(int index) const {
  if (index < 0 || index >= m_buttonCount) return nullptr;
  return dynamic_cast<cTowerLevelButton*>(m_manager->getObject(kFirstButtonId + index));
}

guiImageBackground* cPageTowerSub::getBackground() const {
  return m_backgrounds.empty() ? nullptr : m_backgrounds.front();
}

cTowerLevelButton* cPageTowerSub::buttonOfNode(cNode* node) const {
  return node ? getButton(node->getShopButtonId() - kFirstButtonId) : nullptr;
}

void cPageTowerSub::selectLevel(int index) {
  if (index < 0 || index >= m_buttonCount) return;
  m_selectedButton = index;
  for (int i = 0; i < m_buttonCount; ++i) getButton(i)->setSelected(i == index);
}

void cPageTowerSub::setActive(bool active, bool instant) {
  // Choosing the page that is already active keeps its selected level; a real change falls back to
  // the first.
  if (active == m_active) return;
  m_active = active;
  m_selectedButton = 0;
  auto setInstant = [&](bool on) {
    for (guiImageBackground* background : m_backgrounds) background->setInstant(on);
    for (int i = 0; i < m_buttonCount; ++i) getButton(i)->setInstant(on);
  };
  // Instant is on only around the notification, so later fades run at their usual pace.
  if (instant) setInstant(true);
  if (active)
    m_manager->notifyShow();
  else
    m_manager->notifyHide();
  if (instant) setInstant(false);
  // The first button of a hidden page stays drawn, so hiding alone is not enough and the buttons
  // are disabled as well.
  for (int i = 0; i < m_buttonCount; ++i) {
    m_manager->setEnabled(kFirstButtonId + i, active);
    getButton(i)->setSelected(active && i == 0);
  }
}

bool cPageTowerSub::update(float elapsed) {
  const std::int32_t clicked = m_manager->update(elapsed, nullptr);
  const int index = clicked - kFirstButtonId;
  // Clicks on other widgets fall outside the button range and leave the selection alone.
  if (clicked < kFirstButtonId || index >= m_buttonCount) return false;
  selectLevel(index);
  return true;
}

void cPageTowerSub::draw() { m_manager->draw(); }

cNode* cPageTowerSub::getSelectedNode() {
  cTowerLevelButton* button = getSelectedLevelButton();
  return button ? button->getNode() : nullptr;
}

std::wstring cPageTowerSub::getSelectedTitle() {
  cTowerLevelButton* button = getSelectedLevelButton();
  return button ? button->getTitle() : std::wstring();
}

std::wstring cPageTowerSub::getSelectedDescription(const int& reached) {
  cTowerLevelButton* button = getSelectedLevelButton();
  return button ? button->getDescription(reached) : std::wstring();
}

// Every check comes before the spending, since nothing here gives stars back. With 3 sub-levels a
// purchase is possible from reached 0 to 3, and the one made at 3 leaves 4, bought out.
bool cPageTowerSub::buySelected() {
  cGameState* game = cGameState::getInstance();
  cTowerLevelButton* button = getSelectedLevelButton();
  cNode* node = button ? button->getNode() : nullptr;
  if (!game || !node) return false;
  const int reached = node->getMaxSublevel();
  const int subLevels = levelSubLevels(*node);
  // A locked level or one bought out has nothing to sell, and neither has a
  // level without a price.
  if (reached < 0 || reached > subLevels) return false;
  const int price = nextSublevelPrice(*node, reached);
  if (price < 0) return false;
  if (!currency::spend(ePlayerCurrency::kStars, price)) {
    showNotEnoughStars(true);
    return false;
  }
  const int next = reached + 1;
  // The button takes the new value for display and the next price, while isSubtreeComplete and the
  // next construction read the saved one, so both must be written.
  button->setReached(next, true);
  const int worldIndex = currentWorldIndex(*game);
  game->setIntValue(levelKey(worldIndex, m_towerType, m_selectedButton), next);

  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
    const std::string id = std::to_string(getWorldNumber(worldIndex)) + "_" +
                           std::to_string(m_towerType) + "_" +
                           std::to_string(m_selectedButton) + "_" + std::to_string(next);
    reports->reportEvent("buy_upgrade", "upgrade_id", id.c_str(), nullptr);
  }
  const char* countKey = getGameStateKeyName(GameStateKeys::kUpgradesCount);
  game->addIntValue(countKey, 1);
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
    const std::string count = std::to_string(game->getIntValue(countKey, 0));
    reports->reportEvent("upgrade_count", "count", count.c_str(), nullptr);
  }

  // The branches go from locked to 0 both on their buttons and in the save, or they would be
  // locked again when the page is next built.
  if (next == subLevels + 1) {
    for (unsigned branch = 0; branch < 2; ++branch) {
      cNode* child = node->getChild(branch);
      cTowerLevelButton* childButton = buttonOfNode(child);
      if (!childButton) continue;
      childButton->unlock();
      game->setIntValue(levelKey(worldIndex, m_towerType, child->getShopButtonId() - kFirstButtonId),
                        0);
    }
    button->setSelected(false);
    // The selection moves on to the first branch, else the second, and stays put at the end of the
    // tree. m_selectedButton has to follow, as it forms the save key of the next purchase.
    cTowerLevelButton* target = buttonOfNode(node->getChild(0));
    if (!target) target = buttonOfNode(node->getChild(1));
    if (!target) target = button;
    target->setSelected(true);
    m_selectedButton = target->m_id - kFirstButtonId;
  }
  return true;
}

// Goes by the saved values. A missing child counts as complete, which ends the recursion at the
// leaves; a level with 3 sub-levels needs 4, and one unfinished level makes the whole result
// false.
bool cPageTowerSub::isSubtreeComplete(cNode* node) {
  cGameState* game = cGameState::getInstance();
  if (!game) return false;
  if (!node) return true;
  const int value = game->getIntValue(
      levelKey(currentWorldIndex(*game), m_towerType, node->getShopButtonId() - kFirstButtonId), -1);
  if (value < levelSubLevels(*node) + 1) return false;
  const bool first = isSubtreeComplete(node->getChild(0));
  const bool second = isSubtreeComplete(node->getChild(1));
  return first && second;
}
