/*
 * Owns the battle's towers and runs building, dragging, upgrades, repair, sale, resurrection,
 * enemy targeting, drawing and saving. A tower is in m_towers while alive, in m_deadTowers after
 * its death, or in a handle inside m_floatingTower while dragged. update handles a postponed
 * removal, the panel's action, the towers' steps, the pointer's pick and the drag, in that order.
 * Selection and unfinished purchases are kept as target ids, so a tower that has gone is simply
 * not found. Changes to the lists go with a call of listsChanged, as the id index and the sector
 * table are built from them.
 */
#include "Towers/cTowersManager.h"

#include <algorithm>
#include <cmath>

#include "Battle/CurrencyConversion.h"
#include "Battle/cPanZoom.h"
#include "Battle/cSaveReader.h"
#include "Battle/cWorld.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Events/Notifications/cNotification.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/input/PointerButtons.h"
#include "Progress/Currencies.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cFloatedTower.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cSuppliesControl.h"
#include "Progress/cTowersHierarchy.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "Progress/iDraggableTower.h"
#include "TowerEffects.h"
#include "TowerKinds.h"
#include "Towers/TowerBattleLink.h"
#include "Towers/TowerInterceptorsLink.h"
#include "Towers/cGun.h"
#include "Towers/cTowerBase.h"

namespace {
constexpr int kUpgradeTutorial = 6;
constexpr int kRepairTutorial = 7;
constexpr int kAntiTankTutorial = 1;
constexpr int kShotgunAchievement = 8;
// Each supply has two numbers, one for the unlock test and one for the stock count; here they lie
// 28 apart: 1 and 29, 5 and 33.
constexpr int kResurrectionSupply = 1;
constexpr int kLevelUpSupply = 5;
constexpr int kResurrectionConsumable = 29;
constexpr int kLevelUpConsumable = 33;
constexpr const char* kTowersFile = "game/towers.xml";

// The floating holder keeps a tower through this handle: it owns the tower
// until the manager takes it back.
class cFloatingTowerHandle : public iDraggableTower {
 public:
  explicit cFloatingTowerHandle(cTowerBase* tower) : m_tower(tower) {}
  // Deleting the handle deletes the tower with it, so code that keeps the tower calls release
  // first.
  ~cFloatingTowerHandle() override { delete m_tower; }
  cTowerBase* tower() const { return m_tower; }
  // Afterwards the handle points at nothing and its forwarding methods would dereference null, so
  // it is to be deleted at once.
  cTowerBase* release() { return std::exchange(m_tower, nullptr); }

  Engine::cVector2 getPosition() const override { return m_tower->getPosition(); }
  void setPosition(const Engine::cVector2& position) override { m_tower->setPosition(position); }
  void update(float dt, bool placed) override { m_tower->update(dt, placed); }
  void drawPlatform(float alpha) override { m_tower->drawPlatform(alpha); }
  void drawLayer(int layer, float alpha) override {
    m_tower->drawLayer(std::uint32_t(layer), alpha);
  }

 private:
  cTowerBase* m_tower;
};

cGameState* gameState() { return cGameState::getInstance(); }

bool inManagement() {
  const cGameState* state = gameState();
  return state && state->m_heroManagement;
}

int money() { return gameState() ? gameState()->getMoney() : 0; }
int stars() { return gameState() ? gameState()->getStars() : 0; }

// False, with nothing paid, when the money cannot cover the amount.
bool payMoney(int amount) {
  cGameState* state = gameState();
  if (!state || !currency::spend(ePlayerCurrency::kMoney, amount)) return false;
  // Counted after the payment went through; the saturating sum stops at its limit instead of
  // wrapping round.
  state->m_moneySpent = saturatingAdd(state->m_moneySpent, amount);
  return true;
}

bool supplyReady(int supply, int consumable) {
  const cSuppliesControl* supplies = cSuppliesControl::getInstance();
  const TowerBattleLink& battle = towerBattleLink();
  // Both tests must pass: a supply in stock but still locked is not ready, and an empty count hook
  // answers no.
  return supplies && supplies->isSupplyUnlocked(supply) && battle.consumableCount &&
         battle.consumableCount(consumable) > 0;
}

void openSuppliesInShop() {
  if (cGameState* state = gameState()) state->setStringValue("shop_last_opened_page", "supplies");
  if (towerBattleLink().requestShop) towerBattleLink().requestShop();
}

}  // namespace

int convertMoneyToStars(int amount) {
  // The battle's one conversion: at least one star, rounded up.
  if (amount <= 0) return 1;
  return convertCurrency(kCurrencyMoney, kCurrencyStars, amount);
}

cTowersManager::cTowersManager(cWorld* world, cPanZoom* panZoom)
    : m_world(world), m_panZoom(panZoom) {
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    m_towersXml.adopt(resources->getXML(kTowersFile));
  // Made before the world is known, so that m_floatingTower is set even when loadWorldEntry
  // returns early; the methods use it without a null test.
  m_floatingTower = new cFloatedTower(nullptr, m_panZoom);
  loadWorldEntry();
  if (m_world)
    m_world->setPlaceFreeQuery(
        [this](const Engine::cVector2& topLeft) { return isPlaceFree(topLeft, nullptr); });
}

cTowersManager::~cTowersManager() {
  // Goes first because it still needs the floating holder and the world.
  clear();
  // The query captured this manager, so the world must let go of it before the manager is gone.
  if (m_world) m_world->setPlaceFreeQuery(nullptr);
  delete m_floatingTower;
}

void cTowersManager::loadWorldEntry() {
  const cGameState* state = gameState();
  // The world's own number comes first. Without a world the state's index is raised by one, so
  // index 0 means world 1, and without a state it is world 1 too.
  const int worldNumber =
      m_world ? m_world->getWorldNumber() : (state ? state->m_currentWorld + 1 : 1);
  // A battle makes its towers manager before it loads its world.
  if (worldNumber < 0) return;
  m_worldEntry = findWorldNodeByNumber(m_towersXml.get(), worldNumber);
  if (!m_worldEntry)
    Engine::debugPrint("(EE) '%s' has no towers of world %d", kTowersFile, worldNumber);
  delete m_floatingTower;
  m_floatingTower = new cFloatedTower(m_worldEntry, m_panZoom);
  float radius = 35.0f;
  if (m_worldEntry)
    Engine::parseFloatW(radius, m_worldEntry->getAttribute("tower_max_test_radius"));
  // Kept squared because update compares squared distances: the default 35 becomes 1225.
  m_maxTestRadiusSq = radius * radius;
}

Engine::iXML* cTowersManager::getWorldEntry(int worldNumber) const {
  return findWorldNodeByNumber(m_towersXml.get(), worldNumber);
}

cTowerBase* cTowersManager::createTower(int type, cNode* node, int worldNumber,
                                        const Engine::cVector2* position, bool noInterceptors) {
  if (type < 0 || type >= cTowerBase::kTowerTypes) return nullptr;
  Engine::iXML* entry = getWorldEntry(worldNumber);
  cTowerBase* tower = makeTowerOfKind(entry, type, node, noInterceptors);
  // Ids count upwards with each tower made, so an upgraded or restored tower gets a new one, and
  // whatever refers to the old id has to be moved over.
  tower->setTargetId(m_nextTowerId++);
  if (position) tower->setPosition(*position);
  tower->getHeroProperties().m_world = unsigned(worldNumber);
  tower->setAutoRepair(m_autoRepair);
  return tower;
}

cNode* cTowersManager::resolveNode(int type, const cHeroTowerProperties& record, int depth) {
  cTowersHierarchy* trees = getTowersHierarchy(record.m_world);
  if (!trees || type < 0 || type >= cTowerBase::kTowerTypes) return nullptr;
  cNode* node = trees->getRootNode(unsigned(type));
  if (depth < 0 || depth > cNode::kMaxDepth) return nullptr;
  // The record names one branch per depth, and an unset branch (-1) counts as 0: depth 2 with
  // branches 1 and -1 leads from the root to child 1 and then to its child 0. A missing child ends
  // the walk with null.
  for (int i = 0; node && i < depth; ++i)
    node = node->getChild(unsigned(std::max(record.getBranch(unsigned(i)), 0)));
  return node;
}

// Lists and the one removal path ------------------------------------------------

void cTowersManager::addTower(cTowerBase* tower) {
  m_towers.push_back(tower);
  listsChanged();
  // One tower of another type is enough, and removing it later does not restore the flag; clear
  // does.
  if (tower->getType() != 0) m_onlyBasicTowers = false;
  if (tower->getType() == 2) {
    if (cTutorialManager* tutorials = getTutorialManager()) {
      // Having such a tower ends the lesson: a step that is found is put at stage 3, and the
      // lesson is marked as shown even when there was no step.
      if (cTutorial* step = tutorials->findTutorial(kAntiTankTutorial))
        if (step->getStage() != 3) step->setStage(3);
      tutorials->markTutorialShown(kAntiTankTutorial);
    }
  }
}

// Comes before a tower is removed or picked up: it drops the ids that name the tower, which would
// otherwise leave the panel or an unfinished purchase pointing at it. Nothing is deleted here.
void cTowersManager::forgetTower(cTowerBase* tower) {
  const int id = tower->getTargetId();
  if (m_selectedTower == id) {
    selectTower(nullptr);
  } else if (m_panelTower == id) {
    // The panel showed the dragged tower: it goes back to the selection.
    m_panelTower = -1;
    if (towerBattleLink().selectTower) towerBattleLink().selectTower(getSelectedTower());
  }
  // Without its tower the purchase on credit is off, so the removal flag and the price go together
  // with the id.
  if (m_pendingBuiltTower == id) {
    m_pendingBuiltTower = -1;
    m_removePendingTower = false;
    m_pendingBuildPrice = -1;
  }
  if (m_pendingUpgradeTower == id) m_pendingUpgradeTower = -1;
  if (m_towerToResurrect == id) m_towerToResurrect = -1;
}

bool cTowersManager::discardTower(cTowerBase* tower, bool removeInterceptors) {
  if (!tower) return false;
  // Read now, because forgetTower clears the selection.
  const bool wasSelected = m_selectedTower == tower->getTargetId();
  forgetTower(tower);
  m_towers.remove(tower);
  // After forgetTower, whose lookup may have rebuilt the index while the tower was still listed.
  listsChanged();
  m_deadTowers.remove(tower);
  const TowerInterceptorsLink& link = towerInterceptorsLink();
  // An upgrade passes false, as its interceptors already belong to the new tower. The id is read
  // from the tower, so this comes before the delete.
  if (removeInterceptors && tower->getType() == cTowerBase::kControlTowerType &&
      link.removeInterceptors)
    link.removeInterceptors(tower->getTargetId());
  delete tower;
  return wasSelected;
}

bool cTowersManager::containsTower(const cTowerBase* tower) const {
  return tower && (std::find(m_towers.begin(), m_towers.end(), tower) != m_towers.end() ||
                   isDeadTower(tower));
}

bool cTowersManager::isDeadTower(const cTowerBase* tower) const {
  return std::find(m_deadTowers.begin(), m_deadTowers.end(), tower) != m_deadTowers.end();
}

// The index is rebuilt on the first lookup after a list change. A dragged tower is in neither list
// and is not found; -1, the id for none, gives null at once.
cTowerBase* cTowersManager::findTowerById(int towerId) const {
  if (towerId < 0) return nullptr;
  if (!m_idIndexValid) {
    // The living towers first, then the dead: the first listed tower of an
    // id is the one found.
    m_idIndex.clear();
    for (cTowerBase* tower : m_towers) m_idIndex.emplace(tower->getTargetId(), tower);
    for (cTowerBase* tower : m_deadTowers) m_idIndex.emplace(tower->getTargetId(), tower);
    m_idIndexValid = true;
  }
  const auto found = m_idIndex.find(towerId);
  return found == m_idIndex.end() ? nullptr : found->second;
}

// Held means built on credit while the not-enough-money dialog waits for its answer: the tower
// stands in m_towers, but may not be upgraded, sold or picked up until it is paid.
bool cTowersManager::isHeld(cTowerBase* tower) const {
  return tower && tower->getTargetId() == m_pendingBuiltTower;
}

void cTowersManager::selectTower(cTowerBase* tower) {
  m_selectedTower = tower ? tower->getTargetId() : -1;
  // A new selection also ends the panel's loan to a dragged tower.
  m_panelTower = -1;
  if (towerBattleLink().selectTower) towerBattleLink().selectTower(tower);
}

cTowerBase* cTowersManager::getSelectedTower() const { return findTowerById(m_selectedTower); }

void cTowersManager::setTowerToResurrect(cTowerBase* tower) {
  m_towerToResurrect = tower ? tower->getTargetId() : -1;
}

cTowerBase* cTowersManager::getFloatingTower() const {
  // With these arguments the handle stays in the holder; the calls that pass true first take it
  // out and delete it. The cast holds because setTower is given nothing but cFloatingTowerHandle
  // here.
  auto* handle = static_cast<cFloatingTowerHandle*>(m_floatingTower->takeTower(false, false));
  return handle ? handle->tower() : nullptr;
}

void cTowersManager::clear() {
  m_onlyBasicTowers = true;
  selectTower(nullptr);
  // Before the lists are emptied: in hero management the cancelled tower returns to m_towers and
  // has to be deleted with the others.
  cancelFloatingTower();
  while (!m_towers.empty()) discardTower(m_towers.front());
  while (!m_deadTowers.empty()) discardTower(m_deadTowers.front());
  m_pendingBuiltTower = -1;
  m_pendingUpgradeTower = -1;
  m_towerToResurrect = -1;
  m_removePendingTower = false;
  m_pendingBuildPrice = -1;
  m_towersBuilt = 0;
}

// The step ---------------------------------------------------------------------

void cTowersManager::update(float dt) {
  const TowerBattleLink& battle = towerBattleLink();
  // Refusing the credit or lacking the stars only raises this flag in a dialog callback; the tower
  // is deleted here, before the walk over the list. forgetTower lowers the flag if the tower goes
  // some other way.
  if (m_removePendingTower) {
    m_removePendingTower = false;
    discardTower(findTowerById(m_pendingBuiltTower));
    selectTower(nullptr);
    m_pendingBuiltTower = -1;
  }
  Engine::cVector2 screen;
  const bool pointerDown = isPointerButtonDown(0, &screen);
  Engine::cVector2 pointer = screen;
  // Towers are tested in world coordinates, while the slots of the towers bar need the screen
  // position, so both are kept.
  if (m_panZoom) m_panZoom->screenToWorld(pointer);

  const bool floating = getFloatingTower() != nullptr;
  const bool management = inManagement();
  bool pressed = false;
  // Polled only when nothing is dragged and outside hero management. The action runs before the
  // walk below, since it can replace or remove towers in m_towers.
  if (!floating && !management && battle.updateInfoPanel) {
    const int action = battle.updateInfoPanel(dt, pressed);
    runPanelAction(action);
  }
  m_inputConsumed = (pointerDown && pressed) || (management && floating);

  const cGameState* state = gameState();
  // In a pause the towers are still updated, but with this flag false.
  const bool fire = !(state && state->m_paused);
  // The upgrade and repair lessons pause the battle and point at a tower: not
  // while the player holds the pointer (dragging a tower or the map), when
  // they could not follow the hint.
  const bool lessonsMayStart = !pointerDown && !floating;
  // Starts at the largest distance that counts and shrinks with each nearer tower: from 1225, a
  // tower 20 away brings it to 400, and a later one must be below 400 to win.
  float best = m_maxTestRadiusSq;
  cTowerBase* nearest = nullptr;
  for (auto it = m_towers.begin(); it != m_towers.end();) {
    cTowerBase* tower = *it;
    if (tower->update(dt, fire)) {
      // Taken before the splice: afterwards the iterator belongs to m_deadTowers, and stepping on
      // from it would walk the wrong list.
      auto next = std::next(it);
      // The node moves over without a copy and the tower keeps its id, so a selected tower stays
      // selected and can be resurrected from the panel.
      m_deadTowers.splice(m_deadTowers.end(), m_towers, it);
      listsChanged();
      it = next;
      continue;
    }
    ++it;
    if (pointerDown) {
      const float d = tower->distanceSquaredTo(pointer);
      if (d < best) {
        best = d;
        nearest = tower;
      }
    }
    cTutorialManager* tutorials = lessonsMayStart ? getTutorialManager() : nullptr;
    if (!tutorials) continue;
    // startTutorial stands last in the condition, so a lesson is started only when the player can
    // pay for what it teaches.
    if (tower->getHealthPercent() < 50 && money() >= tower->getRepairCost() &&
        tutorials->startTutorial(kRepairTutorial)) {
      if (battle.setPause) battle.setPause(true);
      if (m_panZoom) m_panZoom->resetView();
      if (battle.tutorialTower) battle.tutorialTower(kRepairTutorial, tower);
    }
    if (tower->isReadyToUpgrade() && tower->getNode() && money() >= tower->getNode()->getPrice(1) &&
        tutorials->startTutorial(kUpgradeTutorial)) {
      if (battle.setPause) battle.setPause(true);
      if (m_panZoom) m_panZoom->resetView();
      if (battle.tutorialTower) battle.tutorialTower(kUpgradeTutorial, tower);
    }
  }
  // Down and just toggled is the moment of the press, so holding does not select again. A press
  // away from the towers leaves nearest null and clears the selection.
  if (!pressed && pointerDown && hasPointerButtonToggled(0)) {
    selectTower(nearest);
    if (management && nearest && !isHeld(nearest)) {
      // The tower leaves the list undeleted and the new handle becomes its owner. forgetTower goes
      // first, so nothing keeps naming a tower that lookups no longer find.
      forgetTower(nearest);
      m_towers.remove(nearest);
      listsChanged();
      m_floatingTower->setTower(new cFloatingTowerHandle(nearest), kPickedUp);
    }
  }
  // Asked again instead of using floating, as the pick above may have started a drag in this very
  // step.
  if (getFloatingTower()) updateFloatingTower(pointerDown, pointer, screen, dt);
}

void cTowersManager::runPanelAction(int action) {
  cTowerBase* tower = getSelectedTower();
  // Selling is let through without a tower because it only opens the confirmation; sellTower looks
  // at the selection again.
  if (action == 0 || (!tower && action != kActionSell)) return;
  const TowerBattleLink& battle = towerBattleLink();
  switch (action) {
    case 1:
    case 2:
    case 3:
      // Actions 1 to 3 stand for the first branch, 4 and 5 for the second. When levelUpToMax
      // stopped at a fork and left its pending mark, the button answers the fork and the walk goes
      // on.
      if (tower->isLevelUpToMaxPending())
        levelUpToMax(tower, true);
      else
        upgradeTower(tower, true);
      break;
    case 4:
    case 5:
      if (tower->isLevelUpToMaxPending())
        levelUpToMax(tower, false);
      else
        upgradeTower(tower, false);
      break;
    case 6:
      if (battle.tutorialTower) battle.tutorialTower(kRepairTutorial, nullptr);
      if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->markTutorialShown(kRepairTutorial);
      repairTower(tower);
      break;
    case kActionSell:
      if (battle.showSellConfirmation) battle.showSellConfirmation();
      break;
    case 8:
      // A living tower can get here too; resurrectTower turns it away.
      setTowerToResurrect(tower);
      resurrectTower();
      break;
    case 9:
      levelUpSelectedToMax();
      break;
    default:
      break;
  }
}

// Building ---------------------------------------------------------------------

cTowerBase* cTowersManager::startFloatingTower(int type, int dragSource, int worldNumber) {
  cTowersHierarchy* trees = getTowersHierarchy(unsigned(worldNumber));
  cNode* node = trees && type >= 0 ? trees->getRootNode(unsigned(type)) : nullptr;
  if (!node) {
    Engine::debugPrint("(WW) No tower of type %d in world %d.", type, worldNumber);
    return nullptr;
  }
  cTowerBase* tower = nullptr;
  cGameState* state = gameState();
  if (inManagement() && state) {
    // The dragged slot is stored negated, with 0 for none: -3 stands for slot 3.
    const int slot = -state->m_draggedHeroSlot;
    const cHeroTowerProperties record = *state->getSlotHeroTower(slot);
    // The same walk as in resolveNode, from the type's root along the record's branches. A missing
    // child leaves node null, and the drag does not start.
    for (int i = 0; node && i < record.m_depth && i <= cNode::kMaxDepth; ++i)
      node = node->getChild(unsigned(std::max(record.getBranch(unsigned(i)), 0)));
    if (!node) return nullptr;
    tower = createTower(type, node, worldNumber, nullptr, false);
    tower->copyHeroProperties(record);
    tower->resolveNodeFromProperties();
  } else {
    tower = createTower(type, node, worldNumber, nullptr, false);
  }
  if (!tower) return nullptr;
  // From here the handle owns the tower; the returned pointer is for the caller to look at, not to
  // delete.
  m_floatingTower->setTower(new cFloatingTowerHandle(tower), dragSource);
  if (m_world) m_world->setFloatingPlatformSize(int(tower->getPlatformSize()));
  return tower;
}

void cTowersManager::cancelFloatingTower() {
  m_floatingTower->setShown(true);
  const bool management = inManagement();
  auto* handle = static_cast<cFloatingTowerHandle*>(m_floatingTower->takeTower(true, true));
  if (handle) {
    // Released first, otherwise deleting the handle would delete the tower too. In hero management
    // the tower goes into the list; elsewhere it is new and unpaid, and is dropped.
    cTowerBase* tower = handle->release();
    delete handle;
    if (management)
      addTower(tower);
    else
      discardTower(tower);
  }
  if (m_world) m_world->setFloatingPlatformSize(0);
}

void cTowersManager::updateFloatingTower(bool pointerDown, const Engine::cVector2& pointer,
                                         const Engine::cVector2& screen, float dt) {
  const TowerBattleLink& battle = towerBattleLink();
  if (!battle.hasTowersBar || !battle.hasTowersBar()) return;
  if (pointerDown) {
    // Kept for the release: that step tests the hero slots against the last position held, not the
    // current pointer.
    m_lastDragScreen = screen;
    m_floatingTower->moveTo(dt, &pointer);
    if (inManagement() && m_floatingTower->getDragSource() != kFromHeroSlotManagement &&
        battle.dropTowerOnSlot) {
      Engine::cVector2 at;
      const bool down = isPointerButtonDownUnhandled(0, &at);
      const bool onSlot = down && battle.dropTowerOnSlot(getFloatingTower(), at);
      // Over a slot that takes the tower the floating picture is hidden; away from it, the picture
      // comes back.
      m_floatingTower->setShown(!onSlot);
    }
    return;
  }
  releaseFloatingTower(pointer, m_lastDragScreen);
}

void cTowersManager::releaseFloatingTower(const Engine::cVector2&, const Engine::cVector2& screen) {
  const TowerBattleLink& battle = towerBattleLink();
  const bool management = inManagement();
  m_floatingTower->setShown(true);
  if (m_world) m_world->setFloatingPlatformSize(0);
  // Source and start position are read while the holder still has the tower.
  const int source = m_floatingTower->getDragSource();
  const Engine::cVector2 start = m_floatingTower->getStartPosition();
  auto* handle = static_cast<cFloatingTowerHandle*>(m_floatingTower->takeTower(true, false));
  if (!handle) return;
  cTowerBase* tower = handle->release();
  delete handle;
  Engine::cVector2 p = tower->getPosition();
  cGameState* state = gameState();

  if (source == kFromTowerSlot || source == kFromHeroSlot || source == kFromHeroSlotManagement) {
    // The place must carry at least the tower's platform size: capacity 1 refuses size 2. Without
    // a world the capacity is 0. Dead towers do not block, as isPlaceFree looks at the living
    // ones.
    const std::uint8_t capacity = m_world ? m_world->isBuildable(p) : 0;
    if (capacity < tower->getPlatformSize() || !isPlaceFree(p, nullptr)) {
      discardTower(tower);
    } else {
      // Stays 0 for a tower placed from a slot in hero management, which costs nothing.
      int price = 0;
      if (source == kFromTowerSlot && tower->getNode()) {
        price = tower->getNode()->getPrice(0);
      } else if (source == kFromHeroSlot) {
        cTowersHierarchy* trees = getTowersHierarchy(tower->getHeroProperties().m_world);
        price = trees ? trees->getHeroTowerPrice(unsigned(tower->getType())) : 0;
      }
      bool placed = true;
      if (price < 0) {
        // A price from the data below 0 would pay the player for the tower.
        Engine::debugPrint("(WW) cTowersManager: tower price %d refused", price);
        discardTower(tower);
        placed = false;
      } else if (money() < price) {
        if (!battle.showNotEnoughDialog) {
          // Nobody can confirm a credit: the tower is not built, nothing is paid.
          discardTower(tower);
          placed = false;
        } else {
          // Built on credit: the tower is placed now and held by its id, while the dialog further
          // down offers stars for the kept price.
          m_pendingBuiltTower = tower->getTargetId();
          m_pendingBuildPrice = price;
          m_removePendingTower = false;
        }
      } else {
        payMoney(price);
      }
      if (placed) {
        // Put on the cell's exact point, so that the == comparisons of positions here and in
        // isPlaceFree work.
        if (m_world) m_world->snapToTowerCell(p);
        tower->setPosition(p);
        tower->update(0.0f, false);
        for (cTowerBase* dead : m_deadTowers) {
          const Engine::cVector2& q = dead->getPosition();
          if (q.x == p.x && q.y == p.y) {
            // Its interceptors go before it does.
            discardTower(dead);
            // discardTower removed the node this loop stands on, so the loop must not go on.
            break;
          }
        }
        // The hero's record moves from slot to tower only when the tower is paid for; on credit
        // the slot keeps it until onBuildCreditConfirmed. It is copied before the slot is
        // overwritten with an empty record.
        if ((source == kFromHeroSlot || source == kFromHeroSlotManagement) &&
            m_pendingBuiltTower < 0 && state) {
          const int slot = -state->m_draggedHeroSlot;
          state->m_draggedHeroSlot = 0;
          tower->copyHeroProperties(*state->getSlotHeroTower(slot));
          state->setSlotHeroTower(slot, cHeroTowerProperties());
        }
        selectTower(nullptr);
        addTower(tower);
        if (source == kFromTowerSlot || source == kFromHeroSlot) {
          towers::playSound("build_tower");
          ++m_towersBuilt;
          const TowerInterceptorsLink& link = towerInterceptorsLink();
          // A newly built control tower starts with one interceptor. This comes after addTower, so
          // the id can already be looked up.
          if (tower->getType() == cTowerBase::kControlTowerType && link.createInterceptor)
            link.createInterceptor(tower->getTargetId(), false);
        }
        if ((source == kFromHeroSlot || source == kFromHeroSlotManagement) &&
            battle.rebuildHeroSlots)
          battle.rebuildHeroSlots();
        // Asked only when the tower is listed, because the confirm callback finds it by id.
        if (m_pendingBuiltTower == tower->getTargetId())
          battle.showNotEnoughDialog(
              price, convertMoneyToStars(price), [this] { onBuildCreditConfirmed(); },
              [this] { onBuildCreditCancelled(); });
      }
    }
  } else if (source == kPickedUp) {
    Engine::cVector2 at = screen;
    // A slot that accepts the tower takes it over; otherwise the tower returns to where it was
    // picked up.
    if (!(battle.placeTowerInSlot && battle.placeTowerInSlot(tower, at))) {
      tower->setPosition(start);
      addTower(tower);
    }
  } else {
    Engine::debugPrint("(EE) Invalid floating tower type!");
    discardTower(tower);
  }
  if (management) {
    if (battle.reloadHeroSlots) battle.reloadHeroSlots();
    if (state) state->saveGame();
    if (battle.reloadHeroSlots) battle.reloadHeroSlots();
  }
}

void cTowersManager::onBuildCreditConfirmed() {
  cTowerBase* tower = findTowerById(m_pendingBuiltTower);
  cGameState* state = gameState();
  // The tower may have gone meanwhile: then nothing is bought.
  if (tower && state) {
    // Worked out again from the kept price by the same function as the dialog's offer, so the
    // player is charged what was shown.
    const int price = convertMoneyToStars(m_pendingBuildPrice);
    if (!currency::spend(ePlayerCurrency::kStars, price)) {
      // Too few stars: the tower is left for update to remove, like after a refusal.
      m_removePendingTower = true;
    } else {
      // Only now does the hero tower leave its slot; releaseFloatingTower left the record and the
      // slot number alone for this.
      if (state->m_draggedHeroSlot != 0) {
        const int slot = -state->m_draggedHeroSlot;
        tower->copyHeroProperties(*state->getSlotHeroTower(slot));
        state->setSlotHeroTower(slot, cHeroTowerProperties());
        state->m_draggedHeroSlot = 0;
      }
      m_removePendingTower = false;
      // Clearing the id ends the hold, and the tower can be upgraded, sold or picked up.
      m_pendingBuiltTower = -1;
      if (towerBattleLink().rebuildHeroSlots) towerBattleLink().rebuildHeroSlots();
    }
  }
  m_pendingBuildPrice = -1;
}

void cTowersManager::onBuildCreditCancelled() {
  if (m_pendingBuiltTower >= 0) m_removePendingTower = true;
}

// Upgrades ---------------------------------------------------------------------

cTowerBase* cTowersManager::replaceByChild(cTowerBase* tower, cNode* child) {
  const Engine::cVector2 position = tower->getPosition();
  cTowerBase* next = createTower(tower->getType(), child, int(tower->getHeroProperties().m_world),
                                 &position, false);
  next->copyHeroProperties(tower->getHeroProperties());
  // Listed before it takes the old tower's state: its interceptors move over
  // by id and look the new tower up.
  auto it = std::find(m_towers.begin(), m_towers.end(), tower);
  if (it != m_towers.end()) *it = next;
  listsChanged();
  next->copyState(tower);
  // The interceptors went over to the new tower with its state.
  discardTower(tower, false);
  // After copyState, so the new node begins at level 0 whatever was copied.
  next->setLevel(0);
  if (next->getType() != 0) m_onlyBasicTowers = false;
  return next;
}

void cTowersManager::checkShotgunAchievement(cTowerBase* tower) {
  if (tower->getType() != 3 || cNotification::isAchievementComplete(kShotgunAchievement)) return;
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  Engine::cResourceHandle<Engine::cXML> bullets;
  bullets.adopt(resources->getXML("game/bullets.xml"));
  for (cGun* gun : tower->getGuns()) {
    Engine::iXML* definition = nullptr;
    if (!bullets.get() || !bullets.get()->getChild(gun->getBulletName(), definition) || !definition)
      continue;
    float angle = 0.0f;
    Engine::parseFloatW(angle, definition->getAttribute("shoot_angle"));
    // One gun whose bullet has a shoot_angle of 180 or more is enough, and the return prevents a
    // second request for the next gun.
    if (angle >= 180.0f) {
      if (cNotification* notifications = getNotifications()) {
        cNotificationRequest request;
        request.id = kShotgunAchievement;
        notifications->addNotification(request);
      }
      return;
    }
  }
}

void cTowersManager::upgradeTower(cTowerBase* tower, bool choice) {
  if (!tower || isHeld(tower) || !tower->getNode()) return;
  cGameState* state = gameState();
  if (!state) return;
  const int branch = choice ? 0 : 1;
  bool withStars = m_payWithStars;
  const int price = tower->getUpgradePrice(branch, withStars);
  // Nothing to upgrade into: nothing offered, nothing charged.
  if (price < 0) return;
  if (withStars) {
    if (!currency::spend(ePlayerCurrency::kStars, price)) return;
  } else if (money() >= price) {
    payMoney(price);
  } else {
    // Nothing is charged yet. Tower and choice are kept for confirmUpgradeWithStars, which calls
    // this method again with m_payWithStars set.
    m_pendingUpgradeChoice = choice;
    m_pendingUpgradeTower = tower->getTargetId();
    bool forced = true;
    const int starsPrice = tower->getUpgradePrice(0, forced);
    if (towerBattleLink().showNotEnoughDialog)
      towerBattleLink().showNotEnoughDialog(
          price, starsPrice, [this] { confirmUpgradeWithStars(); }, nullptr);
    Engine::debugPrint("(II) Upgrade price : %d %s %s ", price, "$", "fail");
    return;
  }
  Engine::debugPrint("(II) Upgrade price : %d %s %s ", price, withStars ? "stars" : "$", "CASH");
  m_pendingUpgradeTower = -1;
  // Payment for a tower still short of experience fills the experience and ends here; the level
  // rises with a further purchase.
  if (!tower->isReadyToUpgrade()) {
    tower->fillExperience();
    Engine::cVector2 at = tower->getPosition();
    if (towerBattleLink().experienceBarStart) at += towerBattleLink().experienceBarStart();
    towers::spawnEffect("hard_experience", at);
    return;
  }
  if (towerBattleLink().tutorialTower) towerBattleLink().tutorialTower(kUpgradeTutorial, nullptr);
  if (cTutorialManager* tutorials = getTutorialManager())
    tutorials->markTutorialShown(kUpgradeTutorial);
  cNode* node = tower->getNode();
  // Inside a node the level counts up to its last sublevel: with last 2, level 1 becomes 2, and
  // the next upgrade moves to a child node.
  if (int(tower->getLevel()) < node->getLastSublevel()) {
    tower->setLevel(int(tower->getLevel()) + 1);
  } else {
    cHeroTowerProperties& record = tower->getHeroProperties();
    const unsigned depth = unsigned(node->getDepth());
    // A branch already in the record wins over the pressed button. Only -1, not yet chosen, takes
    // the button's: choice false stores 1.
    int b = record.getBranch(depth);
    if (b == -1) {
      b = branch;
      record.setBranch(depth, branch);
    }
    cNode* child = node->getChild(unsigned(b));
    if (!child) return;
    // The old tower no longer exists, and the lines below must use the new one.
    tower = replaceByChild(tower, child);
  }
  checkShotgunAchievement(tower);
  // The tower stays selected, with its panel open, when yet another upgrade is ready.
  selectTower(tower->isReadyToUpgrade() ? tower : nullptr);
  towers::playSound("upgrade_tower");
}

void cTowersManager::confirmUpgradeWithStars() {
  cTowerBase* tower = findTowerById(m_pendingUpgradeTower);
  if (!tower) {
    Engine::debugPrint("(EE) ASSERT: upgrade tower null!");
    return;
  }
  bool forced = true;
  const int price = tower->getUpgradePrice(0, forced);
  // Checked before the call, since the number of stars may have changed while the dialog was open.
  if (price < 0 || price > stars()) return;
  // Set for this one call, so that later upgrades are paid with money again.
  m_payWithStars = true;
  upgradeTower(tower, m_pendingUpgradeChoice);
  m_payWithStars = false;
}

void cTowersManager::levelUpToMax(cTowerBase* tower, bool preference) {
  if (!tower || isHeld(tower)) return;
  // The mark outlives this call when the walk stops at a fork, and runPanelAction then passes the
  // player's choice back here. The returns below that give up take it off.
  tower->setLevelUpToMaxPending(true);
  // Every pass raises the level or moves into a child node; a pass that does
  // neither ends the walk, so it always ends.
  while (tower && tower->getNode()) {
    cNode* node = tower->getNode();
    const std::uint32_t levelBefore = tower->getLevel();
    cHeroTowerProperties& record = tower->getHeroProperties();
    const unsigned depth = unsigned(node->getDepth());
    if (int(tower->getLevel()) < node->getLastSublevel()) {
      const int unlocked = node->getMaxSublevel();
      const int level = int(tower->getLevel());
      // With 3 levels unlocked and level 0, 3 - 0 - 1 = 2 is above 1, so the level becomes 1; then
      // the experience is filled and the level goes to 2, the last unlocked. With 2 unlocked this
      // step is skipped and the level goes from 0 to 1.
      if (unlocked - level - 1 > 1) tower->setLevel(unlocked - 2);
      tower->fillExperience();
      if (unlocked - 1 > int(tower->getLevel())) tower->setLevel(unlocked - 1);
      if (record.getBranch(depth) == -1) {
        cNode* c0 = node->getChild(0);
        cNode* c1 = node->getChild(1);
        const bool has0 = c0 && c0->getMaxSublevel() > 0;
        const bool has1 = c1 && c1->getMaxSublevel() > 0;
        // Both branches open: the player has to choose, so the tower is selected and the mark
        // stays. With one open, the walk takes it whatever the preference was; with none it ends.
        if (has0 && has1) {
          selectTower(tower);
          return;
        }
        if (has0) {
          preference = true;
        } else if (has1) {
          preference = false;
        } else {
          tower->setLevelUpToMaxPending(false);
          selectTower(nullptr);
          return;
        }
      }
      if (tower->getLevel() == levelBefore && int(tower->getLevel()) < node->getLastSublevel()) {
        // The unlocked levels end below the node's last: nothing more to do.
        tower->setLevelUpToMaxPending(false);
        return;
      }
      continue;
    }
    // Reached once the level is the node's last. An answered fork arrives here with the player's
    // choice as the preference, which fills a branch still unset.
    int branch = record.getBranch(depth);
    if (branch == -1) {
      branch = preference ? 0 : 1;
      record.setBranch(depth, branch);
    }
    cNode* child = node->getChild(unsigned(branch));
    // A child with no unlocked level is closed, and the walk ends at this node.
    if (!child || child->getMaxSublevel() <= 0) {
      tower->setLevelUpToMaxPending(false);
      return;
    }
    tower = replaceByChild(tower, child);
    checkShotgunAchievement(tower);
  }
}

void cTowersManager::levelUpSelectedToMax() {
  cTowerBase* tower = getSelectedTower();
  if (!tower) return;
  if (supplyReady(kLevelUpSupply, kLevelUpConsumable)) {
    // One supply pays for the whole walk, also when it stops at a fork: the answer goes from
    // runPanelAction straight to levelUpToMax and costs no second one.
    levelUpToMax(tower, true);
    towers::playSound("upgrade_tower");
    if (towerBattleLink().spendConsumable) towerBattleLink().spendConsumable(kLevelUpConsumable, 1);
    if (cGameState* state = gameState()) state->saveGame();
  } else {
    openSuppliesInShop();
  }
}

// Repair, sale, resurrection ------------------------------------------------------

void cTowersManager::repairTower(cTowerBase* tower) {
  if (!tower) return;
  // When the money does not cover the cost, the repair is partial: cost 100 and money 40 pay 40
  // and repair for 40.
  const int paid = std::max(0, std::min(money(), tower->getRepairCost()));
  tower->repair(paid);
  payMoney(paid);
  towers::playSound("repair_tower");
  if (m_selectedTower == tower->getTargetId()) selectTower(nullptr);
}

void cTowersManager::sellTower() {
  cTowerBase* tower = getSelectedTower();
  // Tested again, because the selection may have changed between the confirmation dialog and this
  // call.
  if (!tower || isDeadTower(tower) || isHeld(tower)) return;
  currency::earn(ePlayerCurrency::kMoney, tower->getSellPrice());
  towers::playSound("sell_tower");
  discardTower(tower);
}

void cTowersManager::resurrectTower() {
  cTowerBase* tower = findTowerById(m_towerToResurrect);
  // Guards the move between the lists below: a living tower would end up in m_towers twice.
  if (!tower || !isDeadTower(tower)) return;
  if (!supplyReady(kResurrectionSupply, kResurrectionConsumable)) {
    openSuppliesInShop();
    return;
  }
  tower->restoreHealth();
  // Out of one list before it enters the other; the listsChanged call in addTower then covers both
  // changes.
  m_deadTowers.remove(tower);
  addTower(tower);
  selectTower(tower);
  if (towerBattleLink().spendResurrection) towerBattleLink().spendResurrection();
  m_towerToResurrect = -1;
}

void cTowersManager::setAutoRepair(bool on) {
  m_autoRepair = on;
  // Towers made later get the setting from createTower.
  for (cTowerBase* tower : m_towers) tower->setAutoRepair(on);
}

void cTowersManager::refreshTowerDefinitions() {
  m_heroTowerSwapped = m_towers.empty();
  for (cTowerBase* tower : m_towers) tower->resolveNodeFromProperties();
}

void cTowersManager::replaceTower(cTowerBase* tower, const cHeroTowerProperties& record) {
  m_heroTowerSwapped = true;
  if (!tower) return;
  // Read now, as discardTower deletes the tower.
  const int world = int(tower->getHeroProperties().m_world);
  discardTower(tower);
  // A record of type -1 is empty: the old tower goes and nothing takes its place.
  if (record.m_type == -1) return;
  cNode* node = resolveNode(record.m_type, record, record.m_depth);
  if (!node) return;
  // The new tower stands where the holder's drag started, which need not be read from the tower
  // just deleted.
  const Engine::cVector2 position = m_floatingTower->getStartPosition();
  cTowerBase* next = createTower(record.m_type, node, world, &position, false);
  if (!next) return;
  next->copyHeroProperties(record);
  next->resolveNodeFromProperties();
  selectTower(next);
  addTower(next);
}

void cTowersManager::removeTowersOnPlaces(const std::vector<Engine::cVector2>& places) {
  // Collected first and removed afterwards, because discardTower takes towers out of the list
  // being walked.
  std::vector<cTowerBase*> doomed;
  for (cTowerBase* tower : m_towers) {
    const Engine::cVector2& p = tower->getPosition();
    for (const Engine::cVector2& q : places)
      if (std::fabs(p.x - q.x) < 5.0f && std::fabs(p.y - q.y) < 5.0f) {
        doomed.push_back(tower);
        // One match is enough; a second entry for the same tower would delete it twice.
        break;
      }
  }
  for (cTowerBase* tower : doomed) discardTower(tower);
}

// Queries ----------------------------------------------------------------------

namespace {

// The bearing test of the sector search: the cannon's angle less the
// bearing, wrapped by a whole turn, within the half sector. A half sector of
// a whole turn or more holds every bearing: the wrapped difference is always
// less than a turn.
bool withinSector(const Engine::cVector2& d, float angle, float halfSectorDeg) {
  if (halfSectorDeg * 0.017453292f >= 360.0f * 0.017453292f) return true;
  // An angle of 380 degrees and a bearing of 10 differ by 370, which fmod brings to 10. The sign
  // of the difference is kept, hence the fabs below.
  const float diff = std::fmod(angle - std::atan2(d.y, d.x), 360.0f * 0.017453292f);
  // Written as not greater, so a difference that is not a number counts as inside.
  return !(std::fabs(diff) > halfSectorDeg * 0.017453292f);
}

// The distance test of the sector search: within the reach of a tower
// `radius` wide when the search reaches `r`; the length when it is.
bool withinReach(const Engine::cVector2& d, float radius, float r, float& length) {
  const float reach = radius + r;
  if (!(reach > 0.0f)) return false;
  // The squared test skips the root only where the distance is plainly out
  // of reach (a nearer miss, and any number that is not finite, goes
  // through the exact test).
  if (d.x * d.x + d.y * d.y > reach * reach * 1.001f) return false;
  length = d.getLength();
  // Strictly less: radius 10 and range 100 take a tower 109 away but not one at 110.
  return reach > length;
}

int sectorCell(float offset, float cell, int cells) {
  const float index = std::floor(offset / cell);
  // Clamped before the conversion, because a float too large for an int has no defined result.
  // With 4 cells of 50, an offset of 120 gives 2, 260 gives 3 instead of 5, and -10 or a value
  // that is not a number gives 0.
  if (!(index > 0.0f)) return 0;
  return index >= float(cells - 1) ? cells - 1 : int(index);
}

}  // namespace

// Builds what findTowerInSector needs: a table of the living towers in list order and a grid whose
// cells hold indices into that table. The grid stays unusable with no towers, or with a position
// or radius that is not finite; the search then scans the table.
void cTowersManager::rebuildSectorTable() {
  m_sectorTable.clear();
  for (cTowerBase* tower : m_towers)
    m_sectorTable.push_back({tower->getPosition(), tower->getRadius(), tower});
  m_sectorTableValid = true;
  m_sectorGridUsable = false;
  m_sectorMaxRadius = 0.0f;
  if (m_sectorTable.empty()) return;
  float minX = m_sectorTable.front().position.x, maxX = minX;
  float minY = m_sectorTable.front().position.y, maxY = minY;
  for (const sSectorEntry& entry : m_sectorTable) {
    const Engine::cVector2& p = entry.position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(entry.radius)) return;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    m_sectorMaxRadius = std::max(m_sectorMaxRadius, entry.radius);
  }
  m_sectorGridX = minX;
  m_sectorGridY = minY;
  // The sides are capped at kSectorMaxSide cells, so towers far out share the last column or row;
  // lookups clamp the same way and still reach them.
  m_sectorGridW = sectorCell(maxX - minX, kSectorCell, kSectorMaxSide) + 1;
  m_sectorGridH = sectorCell(maxY - minY, kSectorCell, kSectorMaxSide) + 1;
  const std::size_t cells = std::size_t(m_sectorGridW) * std::size_t(m_sectorGridH);
  const auto cellOf = [&](const Engine::cVector2& p) {
    return std::size_t(sectorCell(p.y - m_sectorGridY, kSectorCell, m_sectorGridH)) *
               std::size_t(m_sectorGridW) +
           std::size_t(sectorCell(p.x - m_sectorGridX, kSectorCell, m_sectorGridW));
  };
  // A counting sort with the counts shifted by one. Towers in cells 0, 2 and 2 of three give 0, 1,
  // 0, 2, and the running sum 0, 1, 1, 3: cell 2 has the items from 1 up to, but without, 3.
  m_sectorCellStart.assign(cells + 1, 0);
  for (const sSectorEntry& entry : m_sectorTable) ++m_sectorCellStart[cellOf(entry.position) + 1];
  for (std::size_t i = 0; i < cells; ++i) m_sectorCellStart[i + 1] += m_sectorCellStart[i];
  // A copy that moves forward as the cells fill; the starts themselves must stay for the lookups.
  std::vector<std::uint32_t> fill(m_sectorCellStart.begin(), m_sectorCellStart.end() - 1);
  m_sectorCellItems.resize(m_sectorTable.size());
  for (std::size_t i = 0; i < m_sectorTable.size(); ++i)
    m_sectorCellItems[fill[cellOf(m_sectorTable[i].position)]++] = {
        m_sectorTable[i].position, m_sectorTable[i].radius, std::uint32_t(i)};
  m_sectorGridUsable = true;
}

// The plain search that defines the answer. With range 100, a tower of radius 10 at distance 80 is
// taken and the range becomes 80; a later one of radius 15 at distance 90 is still within 95 and
// replaces it, though it is farther.
cTowerBase* cTowersManager::scanSectorTable(const Engine::cVector2& position, float range,
                                            float angle, float halfSectorDeg) const {
  cTowerBase* result = nullptr;
  float r = range;
  for (const sSectorEntry& entry : m_sectorTable) {
    const Engine::cVector2 d = entry.position - position;
    float length = 0.0f;
    if (!withinReach(d, entry.radius, r, length) || !withinSector(d, angle, halfSectorDeg))
      continue;
    result = entry.tower;
    r = length;
  }
  return result;
}

cTowerBase* cTowersManager::findTowerInSector(const Engine::cVector2& position, float range,
                                              float angle, float halfSectorDeg) {
  // In list order, a tower is taken when it lies within the reach and the
  // sector; the reach then becomes its distance, so the answer depends on
  // the order, and a wide tower at the rim widens it. The cells give the
  // towers in the sector within a bound, walked again in list order: any
  // other tower fails while the reach stays within the bound. When an
  // accepted tower lies beyond it, the search starts again with a wider one.
  if (!m_sectorTableValid) rebuildSectorTable();
  // Without a usable grid, or with a number the cells cannot place, the plain scan answers.
  if (!m_sectorGridUsable || !std::isfinite(position.x) || !std::isfinite(position.y) ||
      !std::isfinite(range) || !std::isfinite(angle) || !std::isfinite(halfSectorDeg))
    return scanSectorTable(position, range, angle, halfSectorDeg);
  // A cheap test of the bearing, in doubles, turns away what lies plainly
  // outside the sector (by more than the float errors of the exact test).
  const double half = double(halfSectorDeg * 0.017453292f);
  const double margin = 1e-4 + 1e-6 * std::fabs(double(angle));
  // The cosine falls steadily only up to half a turn, about 3.14 radians, so wider sectors go
  // without this test.
  const bool coneTest = half + margin < 3.0;
  const double ux = coneTest ? std::cos(double(angle)) : 0.0;
  const double uy = coneTest ? std::sin(double(angle)) : 0.0;
  const double cosLimit = coneTest ? std::cos(half + margin) : -2.0;
  // The box around the sector's part of a disk (the whole disk for a wide
  // sector) as parts of its radius; a little larger for the float errors.
  double boxLeft = -1.0, boxRight = 1.0, boxBottom = -1.0, boxTop = 1.0;
  if (coneTest && half + margin < 1.5) {
    const double spread = half + margin, cosSpread = std::cos(spread);
    const double sinSpread = std::sin(spread);
    // The sector's corners on the rim, and the rim's extremes the sector holds.
    const double cx[2] = {ux * cosSpread + uy * sinSpread, ux * cosSpread - uy * sinSpread};
    const double cy[2] = {uy * cosSpread - ux * sinSpread, uy * cosSpread + ux * sinSpread};
    // A side of the box is pulled in only when the sector does not hold that axis direction.
    // Facing +x with a spread of 60 degrees, the corners are at x 0.5 and y plus or minus 0.866,
    // so the box runs from 0 to 1 in x and from -0.866 to 0.866 in y.
    if (-ux < cosSpread) boxLeft = std::min({0.0, cx[0], cx[1]});
    if (ux < cosSpread) boxRight = std::max({0.0, cx[0], cx[1]});
    if (-uy < cosSpread) boxBottom = std::min({0.0, cy[0], cy[1]});
    if (uy < cosSpread) boxTop = std::max({0.0, cy[0], cy[1]});
  }
  // The first accepted tower is nearer than this; later ones can push the reach past it. With
  // range 100 and a largest radius of 20 the bounds tried are 120, 160 and 200.
  float bound = range + m_sectorMaxRadius;
  for (int attempt = 0; attempt < 3; ++attempt, bound += 2.0f * m_sectorMaxRadius) {
    const float outer = bound + m_sectorMaxRadius;
    if (!(outer > 0.0f)) return nullptr;
    // Room for rounding, which grows with the size of the coordinates: for a position of 1000, 500
    // and an outer of 500 it is 1.02.
    const float pad = 1.0f + 1e-5f * (std::fabs(position.x) + std::fabs(position.y) + outer);
    const float left = float(boxLeft * outer), right = float(boxRight * outer);
    const float bottom = float(boxBottom * outer), top = float(boxTop * outer);
    const int x0 = sectorCell(position.x + left - pad - m_sectorGridX, kSectorCell, m_sectorGridW);
    const int x1 = sectorCell(position.x + right + pad - m_sectorGridX, kSectorCell, m_sectorGridW);
    const int y0 =
        sectorCell(position.y + bottom - pad - m_sectorGridY, kSectorCell, m_sectorGridH);
    const int y1 = sectorCell(position.y + top + pad - m_sectorGridY, kSectorCell, m_sectorGridH);
    m_sectorCandidates.clear();
    for (int y = y0; y <= y1; ++y) {
      const std::size_t row = std::size_t(y) * std::size_t(m_sectorGridW);
      // The cells of a row lie one after another in m_sectorCellItems, so columns x0 to x1 form
      // one run and need only its two ends.
      const std::uint32_t end = m_sectorCellStart[row + std::size_t(x1) + 1];
      for (std::uint32_t k = m_sectorCellStart[row + std::size_t(x0)]; k < end; ++k) {
        const sSectorItem& entry = m_sectorCellItems[k];
        const Engine::cVector2 d = entry.position - position;
        float length = 0.0f;
        if (!withinReach(d, entry.radius, bound, length)) continue;
        if (coneTest) {
          const double dx = d.x, dy = d.y;
          // The dot product is the distance times the cosine of the angle off the axis. A tower at
          // the very same position gives 0 < 0 and goes on to the exact test.
          if (ux * dx + uy * dy < cosLimit * std::sqrt(dx * dx + dy * dy)) continue;
        }
        if (withinSector(d, angle, halfSectorDeg))
          m_sectorCandidates.push_back({entry.index, d.x * d.x + d.y * d.y, length});
      }
    }
    // The grid gives the towers cell by cell, but the rule needs them in list order.
    std::sort(
        m_sectorCandidates.begin(), m_sectorCandidates.end(),
        [](const sSectorCandidate& a, const sSectorCandidate& b) { return a.index < b.index; });
    cTowerBase* result = nullptr;
    float r = range;
    bool within = true;
    // The distance test again with the reach of the moment, on the square and
    // the length found above.
    for (const sSectorCandidate& candidate : m_sectorCandidates) {
      const sSectorEntry& entry = m_sectorTable[candidate.index];
      const float reach = entry.radius + r;
      if (!(reach > 0.0f) || candidate.square > reach * reach * 1.001f ||
          !(reach > candidate.length))
        continue;
      result = entry.tower;
      r = candidate.length;
      // Beyond the bound the candidates may be incomplete, as a tower left out could now be
      // reached; the result is thrown away and the next attempt is wider.
      if (!(r <= bound)) {
        within = false;
        break;
      }
    }
    if (within) return result;
  }
  // Three bounds were not enough, so the whole table is walked.
  return scanSectorTable(position, range, angle, halfSectorDeg);
}

void cTowersManager::playTowerAimEffect(cTowerBase* tower) {
  // Dead towers and null are passed over; findTowerById may give either.
  if (tower && std::find(m_towers.begin(), m_towers.end(), tower) != m_towers.end())
    tower->playAimEffect();
}

bool cTowersManager::isPlaceFree(const Engine::cVector2& point, const cTowerBase* ignored) {
  Engine::cVector2 p = point;
  if (m_world) m_world->snapToTowerCell(p);
  // Dead towers are not looked at, so a new tower can go on a dead one's cell;
  // releaseFloatingTower then removes the dead one.
  for (cTowerBase* tower : m_towers) {
    if (tower == ignored) continue;
    const Engine::cVector2& q = tower->getPosition();
    if (q.x == p.x && q.y == p.y) return false;
  }
  return true;
}

// Drawing ----------------------------------------------------------------------

void cTowersManager::drawPlatforms() {
  cTowerBase* selected = getSelectedTower();
  for (cTowerBase* tower : m_towers)
    if (tower != selected) tower->drawPlatform(1.0f);
  // During a drag the circle belongs to the floating tower, and drawFloatingTower draws it.
  if (getFloatingTower()) return;
  if (towerBattleLink().drawRangeCircle) towerBattleLink().drawRangeCircle();
  // Drawn last, over the other platforms and the range circle, which is why the loop above leaves
  // it out.
  if (selected && !isDeadTower(selected)) selected->drawPlatform(1.0f);
}

void cTowersManager::drawTowerLayers() {
  // Each pass's pictures over all towers, then their reload bars, so that
  // the bars do not split the towers' batches tower by tower.
  // The burning towers' flames (the last pass) go out as one particle group.
  for (std::uint32_t pass = 0; pass < 4; ++pass) {
    // The group is opened and closed around the pictures alone, so the reload bars stay out of it.
    if (pass == 3) cExplodingManager::beginDrawGroup();
    for (cTowerBase* tower : m_towers) tower->drawLayerPictures(pass, 1.0f);
    if (pass == 3) cExplodingManager::endDrawGroup();
    for (cTowerBase* tower : m_towers) tower->drawReloadBar();
  }
  if (!towerBattleLink().drawTowerBars) return;
  towerBattleLink().drawTowerBars(m_towers, m_selectedTower);
}

void cTowersManager::drawFloatingTower() {
  cTowerBase* tower = getFloatingTower();
  if (!tower) return;
  // The panel is lent to the dragged tower without touching m_selectedTower, so forgetTower can
  // give it back to the selection. This happens also while the picture is hidden over a slot.
  m_panelTower = tower->getTargetId();
  if (towerBattleLink().selectTower) towerBattleLink().selectTower(tower);
  if (!m_floatingTower->isShown()) return;
  if (towerBattleLink().drawRangeCircle) towerBattleLink().drawRangeCircle();
  m_floatingTower->draw();
}

void cTowersManager::drawInfoPanel() {
  if (!getFloatingTower() && towerBattleLink().drawInfoPanel) towerBattleLink().drawInfoPanel();
}

// The save stream -----------------------------------------------------------------

void cTowersManager::writeTower(Engine::iFile* file, cTowerBase* tower) {
  // restoreList and check read these fields in the same order; a change here has to be made in all
  // three. Without a node, depth 0 is written, which means the root.
  towers::writeInt(file, tower->getType());
  tower->getHeroProperties().save(file);
  towers::writeInt(file, tower->getNode() ? tower->getNode()->getDepth() : 0);
  tower->save(file);
}

void cTowersManager::save(Engine::iFile* file) {
  if (!file) return;
  // Living first, dead second, each list behind its count. A tower being dragged is in neither
  // list and is not written.
  towers::writeInt(file, std::int32_t(m_towers.size()));
  for (cTowerBase* tower : m_towers) writeTower(file, tower);
  towers::writeInt(file, std::int32_t(m_deadTowers.size()));
  for (cTowerBase* tower : m_deadTowers) writeTower(file, tower);
}

void cTowersManager::restoreList(Engine::iFile* file, bool dead) {
  const int count = towers::readInt(file);
  for (int i = 0; i < count && i < kMaxSavedTowers; ++i) {
    const int type = towers::readInt(file);
    cHeroTowerProperties record;
    record.restore(file);
    const int depth = towers::readInt(file);
    cNode* node = resolveNode(type, record, depth);
    // The stream was checked before: a record that names no node cannot
    // come here, but a tower is never built on a missing node.
    if (!node) return;
    cTowerBase* tower = createTower(type, node, int(record.m_world), nullptr, false);
    tower->copyHeroProperties(record);
    tower->restore(file);
    if (dead) {
      // Not through addTower, which would put a dead tower among the living and touch the flag and
      // the lesson.
      m_deadTowers.push_back(tower);
      listsChanged();
    } else
      addTower(tower);
  }
}

void cTowersManager::restore(Engine::iFile* file) {
  if (!file) return;
  restoreList(file, false);
  restoreList(file, true);
}

// Walks the stream in the order of restoreList but adds no tower, so a damaged save can be refused
// before towers are made. Counts, types and depths are held to the limits that restoreList and
// resolveNode work with.
bool cTowersManager::check(cSaveReader& reader) {
  for (int list = 0; list < 2; ++list) {
    std::int32_t count = 0;
    if (!reader.readIntIn(count, 0, kMaxSavedTowers)) return false;
    for (int i = 0; i < count; ++i) {
      std::int32_t type = 0, depth = 0;
      if (!reader.readIntIn(type, 0, cTowerBase::kTowerTypes - 1)) return false;
      // The hero record: int32 length and its text.
      std::string raw;
      if (!reader.readString(raw, cHeroTowerProperties::kMaxRecordText)) return false;
      cHeroTowerProperties record;
      // Parsed because resolveNode needs the record's world and branches.
      record.fromString(raw.c_str());
      if (!reader.readIntIn(depth, 0, cNode::kMaxDepth)) return false;
      cNode* node = resolveNode(type, record, depth);
      if (!node) return reader.fail();
      // Also reads past the tower's own part; without that the next record would be read from the
      // wrong place.
      if (!checkTowerOfKind(type, node, int(record.m_world), reader)) return reader.fail();
    }
  }
  return reader.ok();
}
