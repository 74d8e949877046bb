// The towers manager's building: a new tower dragged from the bar or a hero
// slot (or picked up in the management phase) floats under the pointer and,
// let go, stands on a free cell of its size for its price, goes back to its
// place, or goes away free. Let go over a control of the battle's screen (the
// towers bar where it stands once shown, the hero deck, the buttons, the
// counters) it goes away free whatever lies under it: a card brought back
// is a player changing his mind. With too little money it stands on credit
// while the battle asks the player; the answer pays the stars or takes it
// away.
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/PlatformHelpers.h"
#include "Gui/input/PointerButtons.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cFloatedTower.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "TowerEffects.h"
#include "TowersManagerParts.h"

using namespace towersmanager;

namespace {
// The question's buttons are plain functions: they find the towers manager
// again (it may be gone by then).
void confirmBuildCredit(void*) {
  if (cTowersManager* towers = getTowersManager()) towers->onBuildCreditConfirmed();
}
void cancelBuildCredit(void*) {
  if (cTowersManager* towers = getTowersManager()) towers->onBuildCreditCancelled();
}
}  // namespace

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
    const int slot = -state->m_draggedHeroSlot;
    const cHeroTowerProperties record = *state->getSlotHeroTower(slot);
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
  m_floatingTower->setTower(new cFloatingTowerHandle(tower), dragSource);
  m_carryBroken = false;
  if (m_world) m_world->setFloatingPlatformSize(int(tower->getPlatformSize()));
  return tower;
}

void cTowersManager::cancelFloatingTower() {
  m_floatingTower->setShown(true);
  const bool management = inManagement();
  auto* handle = static_cast<cFloatingTowerHandle*>(m_floatingTower->takeTower(true, true));
  if (handle) {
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
  if (!m_towersBar) return;
  if (pointerDown) {
    m_lastDragScreen = screen;
    m_floatingTower->moveTo(dt, &pointer);
    if (inManagement() && m_floatingTower->getDragSource() != kFromHeroSlotManagement) {
      Engine::cVector2 at;
      const bool down = isPointerButtonDownUnhandled(0, &at);
      const bool onSlot = down && m_towersBar->dropTowerOnSlot(getFloatingTower(), at);
      m_floatingTower->setShown(!onSlot);
    }
    return;
  }
  releaseFloatingTower(pointer, m_lastDragScreen);
}

void cTowersManager::releaseFloatingTower(const Engine::cVector2&, const Engine::cVector2& screen) {
  const bool management = inManagement();
  m_floatingTower->setShown(true);
  if (m_world) m_world->setFloatingPlatformSize(0);
  const int source = m_floatingTower->getDragSource();
  const Engine::cVector2 start = m_floatingTower->getStartPosition();
  auto* handle = static_cast<cFloatingTowerHandle*>(m_floatingTower->takeTower(true, false));
  if (!handle) return;
  cTowerBase* tower = handle->release();
  delete handle;
  Engine::cVector2 p = tower->getPosition();
  cGameState* state = gameState();

  if (source == kFromTowerSlot || source == kFromHeroSlot || source == kFromHeroSlotManagement) {
    const std::uint8_t capacity = m_world ? m_world->isBuildable(p) : 0;
    if (droppedOnControl(p) || capacity < tower->getPlatformSize() || !isPlaceFree(p, nullptr)) {
      discardTower(tower);
    } else {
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
        if (!getGame()) {
          // Nobody can confirm a credit: the tower is not built, nothing is paid.
          discardTower(tower);
          placed = false;
        } else {
          m_pendingBuiltTower = tower->getTargetId();
          m_pendingBuildPrice = price;
          m_removePendingTower = false;
        }
      } else {
        payMoney(price);
      }
      if (placed) {
        if (m_world) m_world->snapToTowerCell(p);
        tower->setPosition(p);
        tower->update(0.0f, false);
        for (cTowerBase* dead : m_deadTowers) {
          const Engine::cVector2& q = dead->getPosition();
          if (q.x == p.x && q.y == p.y) {
            // Its interceptors go before it does.
            discardTower(dead);
            break;
          }
        }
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
          cInterceptorsManager* planes = getInterceptorsManager();
          if (tower->getType() == cTowerBase::kControlTowerType && planes)
            planes->createInterceptor(tower->getTargetId(), false);
        }
        if ((source == kFromHeroSlot || source == kFromHeroSlotManagement) && m_towersBar)
          m_towersBar->rebuildHeroSlots();
        if (m_pendingBuiltTower == tower->getTargetId())
          getGame()->showNotEnoughDialog(cGame::kMoney, convertMoneyToStars(price),
                                         confirmBuildCredit, cancelBuildCredit, nullptr);
      }
    }
  } else if (source == kPickedUp) {
    Engine::cVector2 at = screen;
    if (!(m_towersBar && m_towersBar->placeTowerInSlot(tower, at))) {
      tower->setPosition(start);
      addTower(tower);
    }
  } else {
    Engine::debugPrint("(EE) Invalid floating tower type!");
    discardTower(tower);
  }
  if (management) {
    if (m_towersBar) m_towersBar->reloadHeroSlotsAndPanels();
    if (state) state->saveGame();
    if (m_towersBar) m_towersBar->reloadHeroSlotsAndPanels();
  }
}

bool cTowersManager::droppedOnControl(const Engine::cVector2& place) const {
  cGame* battle = getGame();
  if (!battle || !m_panZoom) return false;
  // Where the player let the tower go: it follows the pointer.
  Engine::cVector2 screen = place;
  m_panZoom->worldToScreen(screen);
  return battle->isControlAt(screen);
}

void cTowersManager::onBuildCreditConfirmed() {
  cTowerBase* tower = findTowerById(m_pendingBuiltTower);
  cGameState* state = gameState();
  // The tower may have gone meanwhile: then nothing is bought.
  if (tower && state) {
    const int price = convertMoneyToStars(m_pendingBuildPrice);
    if (!currency::spend(ePlayerCurrency::kStars, price)) {
      m_removePendingTower = true;
    } else {
      if (state->m_draggedHeroSlot != 0) {
        const int slot = -state->m_draggedHeroSlot;
        tower->copyHeroProperties(*state->getSlotHeroTower(slot));
        state->setSlotHeroTower(slot, cHeroTowerProperties());
        state->m_draggedHeroSlot = 0;
      }
      m_removePendingTower = false;
      m_pendingBuiltTower = -1;
      if (m_towersBar) m_towersBar->rebuildHeroSlots();
    }
  }
  m_pendingBuildPrice = -1;
}

void cTowersManager::onBuildCreditCancelled() {
  if (m_pendingBuiltTower >= 0) m_removePendingTower = true;
}
