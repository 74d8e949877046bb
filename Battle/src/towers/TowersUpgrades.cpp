// What the tower panel's buttons buy and give: an upgrade (a sub-level, or
// the next node of the tree as a new tower), its credit in stars, the walk
// up to the highest unlocked level with a supply, repair, sale and
// resurrection. Money, stars and the money spent move by exactly the amounts
// due. Without a level-up supply the shop's supplies page opens; without a
// resurrection the panel says so beside its button (the shop sells none).
#include <algorithm>

#include "Battle/cGame.h"
#include "Battle/hud/cHealthBar.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cGun.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/BattleTutorials.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Events/Notifications/cNotification.h"
#include "Progress/cFloatedTower.h"
#include "Progress/cNode.h"
#include "Progress/cSuppliesControl.h"
#include "Progress/cTutorialManager.h"
#include "TowerEffects.h"
#include "TowersManagerParts.h"

using namespace towersmanager;

namespace {
constexpr int kShotgunAchievement = 8;
// Supplies and consumables are numbered separately, so the constants go in pairs: supply 1 with
// consumable 29, supply 5 with consumable 33. supplyReady needs both numbers of one pair.
constexpr int kResurrectionSupply = 1;
constexpr int kLevelUpSupply = 5;
constexpr int kResurrectionConsumable = 29;
constexpr int kLevelUpConsumable = 33;

bool supplyReady(int supply, int consumable) {
  const cSuppliesControl* supplies = cSuppliesControl::getInstance();
  return supplies && supplies->isSupplyUnlocked(supply) && cGame::consumableCount(consumable) > 0;
}

void openSuppliesInShop() {
  if (cGameState* state = gameState()) state->setStringValue("shop_last_opened_page", "supplies");
  cGame::requestShop();
}

// The question's buttons are plain functions: they find the towers manager
// again (it may be gone by then).
void confirmUpgradeCredit(void*) {
  if (cTowersManager* towers = getTowersManager()) towers->confirmUpgradeWithStars();
}
void declineUpgradeCredit(void*) {}
}  // namespace

// Swaps the tower for a new one of the same type on the child node, carrying over position, hero
// record and state. Callers must go on with the returned tower, since the one they passed is
// discarded here.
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
  // Comes after copyState, so the new node starts at sub-level 0 whatever state was copied.
  next->setLevel(0);
  if (next->getType() != 0) m_onlyBasicTowers = false;
  return next;
}

// The first gun of a type 3 tower whose bullet has a shoot_angle of 180 or more sends the
// notification, and the return then keeps a second gun from sending it again.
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

// Payment comes first and buys one of two things: a tower that is not ready gets its experience
// filled and stays at its level, while a ready one gains a sub-level or moves to a child node. A
// choice of true means branch 0, false branch 1.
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
    // Keeps the tower's id, not its pointer, because the question is answered later and the tower
    // may have left the field by then. Nothing is charged on this path.
    m_pendingUpgradeChoice = choice;
    m_pendingUpgradeTower = tower->getTargetId();
    bool forced = true;
    const int starsPrice = tower->getUpgradePrice(0, forced);
    if (cGame* game = getGame())
      game->showNotEnoughDialog(cGame::kMoney, starsPrice, confirmUpgradeCredit,
                                declineUpgradeCredit, nullptr);
    Engine::debugPrint("(II) Upgrade price : %d %s %s ", price, "$", "fail");
    return;
  }
  Engine::debugPrint("(II) Upgrade price : %d %s %s ", price, withStars ? "stars" : "$", "CASH");
  m_pendingUpgradeTower = -1;
  if (!tower->isReadyToUpgrade()) {
    tower->fillExperience();
    Engine::cVector2 at = tower->getPosition();
    if (m_bars) {
      Engine::cVector2 anchor;
      at += m_bars->getExperienceMaxBarAnchor(anchor);
    }
    towers::spawnEffect("hard_experience", at);
    return;
  }
  onTowersTutorial(kUpgradeTutorial, nullptr);
  if (cTutorialManager* tutorials = getTutorialManager())
    tutorials->markTutorialShown(kUpgradeTutorial);
  cNode* node = tower->getNode();
  // With a last sub-level of 2, a tower at 0 or 1 steps up in place, and one at 2 is replaced by a
  // tower on a child node.
  if (int(tower->getLevel()) < node->getLastSublevel()) {
    tower->setLevel(int(tower->getLevel()) + 1);
  } else {
    cHeroTowerProperties& record = tower->getHeroProperties();
    const unsigned depth = unsigned(node->getDepth());
    // A branch already recorded at this depth wins over the button: with 1 recorded, a choice of
    // branch 0 still leads to child 1. The value -1 means none is recorded yet.
    int b = record.getBranch(depth);
    if (b == -1) {
      b = branch;
      record.setBranch(depth, branch);
    }
    cNode* child = node->getChild(unsigned(b));
    if (!child) return;
    tower = replaceByChild(tower, child);
  }
  checkShotgunAchievement(tower);
  // By now tower may be the replacement, so the selection moves to it if it can be upgraded again
  // and is cleared otherwise.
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
  if (price < 0 || price > stars()) return;
  // Raised just around the call: upgradeTower reads it to charge stars, and left up it would make
  // later upgrades ask for stars too.
  m_payWithStars = true;
  upgradeTower(tower, m_pendingUpgradeChoice);
  m_payWithStars = false;
}

// A node takes two kinds of pass: one up to the highest unlocked sub-level, then, from the node's
// last sub-level, one into a child. The pending flag stays set when the walk stops at a fork with
// both children open, as the branch is still to be chosen.
void cTowersManager::levelUpToMax(cTowerBase* tower, bool preference) {
  if (!tower || isHeld(tower)) return;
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
      // The last unlocked level is a separate step after the experience is filled: with 4
      // unlocked, a tower at 0 goes to 2, fills up, then goes to 3; with 2 unlocked it fills up at
      // 0 and goes to 1.
      if (unlocked - level - 1 > 1) tower->setLevel(unlocked - 2);
      tower->fillExperience();
      if (unlocked - 1 > int(tower->getLevel())) tower->setLevel(unlocked - 1);
      if (record.getBranch(depth) == -1) {
        cNode* c0 = node->getChild(0);
        cNode* c1 = node->getChild(1);
        const bool has0 = c0 && c0->getMaxSublevel() > 0;
        const bool has1 = c1 && c1->getMaxSublevel() > 0;
        if (has0 && has1) {
          selectTower(tower);
          return;
        }
        // With one child open there is nothing to ask, so preference is overwritten and picks that
        // child when a later pass reaches the branch step.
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
    int branch = record.getBranch(depth);
    // A walk that starts on the node's last sub-level skips the fork check above, so the caller's
    // preference decides here: true is child 0.
    if (branch == -1) {
      branch = preference ? 0 : 1;
      record.setBranch(depth, branch);
    }
    cNode* child = node->getChild(unsigned(branch));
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
    levelUpToMax(tower, true);
    towers::playSound("upgrade_tower");
    cGame::spendConsumable(kLevelUpConsumable, 1);
    if (cGameState* state = gameState()) state->saveGame();
  } else {
    openSuppliesInShop();
  }
}

// Repair, sale, resurrection ------------------------------------------------------

void cTowersManager::repairTower(cTowerBase* tower) {
  if (!tower) return;
  // Pays what the player has, up to the cost: with 60 in hand and a cost of 100, 60 is both handed
  // to repair and charged. The amount is fixed before either call, so the two agree.
  const int paid = std::max(0, std::min(money(), tower->getRepairCost()));
  tower->repair(paid);
  payMoney(paid);
  towers::playSound("repair_tower");
  if (m_selectedTower == tower->getTargetId()) selectTower(nullptr);
}

void cTowersManager::sellTower() {
  cTowerBase* tower = getSelectedTower();
  if (!tower || isDeadTower(tower) || isHeld(tower)) return;
  currency::earn(ePlayerCurrency::kMoney, tower->getSellPrice());
  towers::playSound("sell_tower");
  discardTower(tower);
}

bool cTowersManager::resurrectionAvailable() {
  return supplyReady(kResurrectionSupply, kResurrectionConsumable);
}

void cTowersManager::resurrectTower() {
  cTowerBase* tower = findTowerById(m_towerToResurrect);
  if (!tower || !isDeadTower(tower)) return;
  if (!resurrectionAvailable()) {
    if (m_panel) m_panel->showNoneLeft();
    return;
  }
  tower->restoreHealth();
  // Leaves the dead list before joining the living one, so it is not in both; the supply is spent
  // after the tower is back.
  m_deadTowers.remove(tower);
  addTower(tower);
  selectTower(tower);
  spendResurrection();
  m_towerToResurrect = -1;
}
