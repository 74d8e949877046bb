// The towers manager's lists and their one removal path, the step, the tower
// panel's actions, the searches and changes to the field. Building, the
// panel's purchases, drawing and the save stream are in the other files
// named in TowersManagerParts.h.
#include "Battle/towers/cTowersManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Battle/CurrencyConversion.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/tutorial/BattleTutorials.h"
#include "Battle/tutorial/cTutorialTowerRepair.h"
#include "Battle/tutorial/cTutorialTowerUpgrade.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iInput.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gui/input/PointerButtons.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cFloatedTower.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "TowerEffects.h"
#include "TowerKinds.h"
#include "TowersManagerParts.h"
#include "tutorial/TutorialSteps.h"

using namespace towersmanager;

namespace {
constexpr int kRepairTutorial = 7;
constexpr int kAntiTankTutorial = 1;
constexpr const char* kTowersFile = "game/towers.xml";
constexpr const char* kSellQuestion = "game/confirmation_sell.xml";

void pauseBattle() {
  if (cGame* game = getGame()) game->setPause(true);
}

// The sell question's button is a plain function: it finds the towers
// manager again (it may be gone by then).
void sellAfterQuestion(void*) {
  if (cTowersManager* towers = getTowersManager()) towers->sellTower();
}

// The mouse buttons other than the primary one (0), as the input service
// codes their records.
constexpr std::uint32_t kOtherPointerButtons = 7;

template <typename Change>
void forOtherPointerButtons(Change change) {
  if (Engine::iInput* input = Engine::iInput::getInstance())
    for (std::uint32_t button = 1; button <= kOtherPointerButtons; ++button) {
      change(input, Engine::INPUT_MOUSE_RELEASED + button);
      change(input, Engine::INPUT_MOUSE_PRESSED + button);
    }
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
  m_floatingTower = new cFloatedTower(nullptr, m_panZoom);
  loadWorldEntry();
  if (m_world)
    m_world->setPlaceFreeQuery(
        [this](const Engine::cVector2& topLeft) { return isPlaceFree(topLeft, nullptr); });
  forOtherPointerButtons([](Engine::iInput* input, std::uint32_t code) {
    input->addKeyHandler(code, &cTowersManager::onOtherPointerButton, nullptr);
  });
}

cTowersManager::~cTowersManager() {
  forOtherPointerButtons([](Engine::iInput* input, std::uint32_t code) {
    input->removeKeyHandler(code, &cTowersManager::onOtherPointerButton, nullptr);
  });
  clear();
  if (m_world) m_world->setPlaceFreeQuery(nullptr);
  delete m_floatingTower;
}

void cTowersManager::loadWorldEntry() {
  const cGameState* state = gameState();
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
  for (int i = 0; node && i < depth; ++i)
    node = node->getChild(unsigned(std::max(record.getBranch(unsigned(i)), 0)));
  return node;
}

// Lists and the one removal path ------------------------------------------------

void cTowersManager::addTower(cTowerBase* tower) {
  m_towers.push_back(tower);
  listsChanged();
  if (tower->getType() != 0) m_onlyBasicTowers = false;
  if (tower->getType() == 2) {
    if (cTutorialManager* tutorials = getTutorialManager()) {
      if (cTutorial* step = tutorials->findTutorial(kAntiTankTutorial))
        if (step->getStage() != 3) step->setStage(3);
      tutorials->markTutorialShown(kAntiTankTutorial);
    }
  }
}

void cTowersManager::forgetTower(cTowerBase* tower) {
  const int id = tower->getTargetId();
  if (m_selectedTower == id) {
    selectTower(nullptr);
  } else if (m_panelTower == id) {
    // The panel showed the dragged tower: it goes back to the selection.
    m_panelTower = -1;
    if (m_panel) m_panel->setTower(getSelectedTower());
  }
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
  const bool wasSelected = m_selectedTower == tower->getTargetId();
  forgetTower(tower);
  m_towers.remove(tower);
  listsChanged();
  m_deadTowers.remove(tower);
  cInterceptorsManager* planes = getInterceptorsManager();
  if (removeInterceptors && tower->getType() == cTowerBase::kControlTowerType && planes)
    planes->removeTowerInterceptors(tower->getTargetId());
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

bool cTowersManager::isHeld(cTowerBase* tower) const {
  return tower && tower->getTargetId() == m_pendingBuiltTower;
}

void cTowersManager::selectTower(cTowerBase* tower) {
  m_selectedTower = tower ? tower->getTargetId() : -1;
  m_panelTower = -1;
  if (m_panel) m_panel->setTower(tower);
}

cTowerBase* cTowersManager::getSelectedTower() const { return findTowerById(m_selectedTower); }

void cTowersManager::setTowerToResurrect(cTowerBase* tower) {
  m_towerToResurrect = tower ? tower->getTargetId() : -1;
}

cTowerBase* cTowersManager::getFloatingTower() const {
  auto* handle = static_cast<cFloatingTowerHandle*>(m_floatingTower->takeTower(false, false));
  return handle ? handle->tower() : nullptr;
}

void cTowersManager::clear() {
  m_onlyBasicTowers = true;
  selectTower(nullptr);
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

void cTowersManager::onOtherPointerButton(void*) {
  cTowersManager* towers = getInstance();
  if (towers && towers->getFloatingTower()) towers->m_carryBroken = true;
}

void cTowersManager::update(float dt) {
  if (std::exchange(m_carryBroken, false)) cancelFloatingTower();
  if (m_removePendingTower) {
    m_removePendingTower = false;
    discardTower(findTowerById(m_pendingBuiltTower));
    selectTower(nullptr);
    m_pendingBuiltTower = -1;
  }
  Engine::cVector2 screen;
  const bool pointerDown = isPointerButtonDown(0, &screen);
  Engine::cVector2 pointer = screen;
  if (m_panZoom) m_panZoom->screenToWorld(pointer);

  const bool floating = getFloatingTower() != nullptr;
  const bool management = inManagement();
  bool pressed = false;
  if (!floating && !management && m_panel) {
    const int action = m_panel->update(dt, &pressed);
    runPanelAction(action);
  }
  m_inputConsumed = (pointerDown && pressed) || (management && floating);

  const cGameState* state = gameState();
  const bool fire = !(state && state->m_paused);
  // The upgrade and repair lessons pause the battle and point at a tower: not
  // while the player holds the pointer (dragging a tower or the map), when
  // they could not follow the hint, and not without their hint.
  const bool lessonsMayStart = !pointerDown && !floating && tutorial_steps::mayInterrupt();
  float best = m_maxTestRadiusSq;
  cTowerBase* nearest = nullptr;
  for (auto it = m_towers.begin(); it != m_towers.end();) {
    cTowerBase* tower = *it;
    if (tower->update(dt, fire)) {
      auto next = std::next(it);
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
    if (tower->getHealthPercent() < 50 && money() >= tower->getRepairCost() &&
        tutorial_steps::canShowTip(cTutorialTowerRepair::kTip) &&
        tutorials->startTutorial(kRepairTutorial)) {
      pauseBattle();
      if (m_panZoom) m_panZoom->resetView();
      onTowersTutorial(kRepairTutorial, tower);
    }
    if (tower->isReadyToUpgrade() && tower->getNode() && money() >= tower->getNode()->getPrice(1) &&
        tutorial_steps::canShowTip(cTutorialTowerUpgrade::kTip) &&
        tutorials->startTutorial(kUpgradeTutorial)) {
      pauseBattle();
      if (m_panZoom) m_panZoom->resetView();
      onTowersTutorial(kUpgradeTutorial, tower);
    }
  }
  if (!pressed && pointerDown && hasPointerButtonToggled(0)) {
    // A destroyed tower keeps its place until something is built there: a
    // press on it selects it, and the panel offers its respawn button. A
    // standing tower as near wins. Not in the hero phase, where a selected
    // tower is picked up.
    if (!management)
      for (cTowerBase* dead : m_deadTowers) {
        const float d = dead->distanceSquaredTo(pointer);
        if (d < best) {
          best = d;
          nearest = dead;
        }
      }
    selectTower(nearest);
    if (management && nearest && !isHeld(nearest)) {
      forgetTower(nearest);
      m_towers.remove(nearest);
      listsChanged();
      m_floatingTower->setTower(new cFloatingTowerHandle(nearest), kPickedUp);
      m_carryBroken = false;
    }
  }
  if (getFloatingTower()) updateFloatingTower(pointerDown, pointer, screen, dt);
}

void cTowersManager::runPanelAction(int action) {
  cTowerBase* tower = getSelectedTower();
  if (action == 0 || (!tower && action != kActionSell)) return;
  switch (action) {
    case 1:
    case 2:
    case 3:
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
      onTowersTutorial(kRepairTutorial, nullptr);
      if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->markTutorialShown(kRepairTutorial);
      repairTower(tower);
      break;
    case kActionSell:
      if (cGame* game = getGame())
        game->openConfirmation(kSellQuestion, sellAfterQuestion, nullptr);
      break;
    case 8:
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

// Changes to the field ------------------------------------------------------

void cTowersManager::setAutoRepair(bool on) {
  m_autoRepair = on;
  for (cTowerBase* tower : m_towers) tower->setAutoRepair(on);
}

void cTowersManager::refreshTowerDefinitions() {
  m_heroTowerSwapped = m_towers.empty();
  for (cTowerBase* tower : m_towers) tower->resolveNodeFromProperties();
}

void cTowersManager::replaceTower(cTowerBase* tower, const cHeroTowerProperties& record) {
  m_heroTowerSwapped = true;
  if (!tower) return;
  const int world = int(tower->getHeroProperties().m_world);
  discardTower(tower);
  if (record.m_type == -1) return;
  cNode* node = resolveNode(record.m_type, record, record.m_depth);
  if (!node) return;
  const Engine::cVector2 position = m_floatingTower->getStartPosition();
  cTowerBase* next = createTower(record.m_type, node, world, &position, false);
  if (!next) return;
  next->copyHeroProperties(record);
  next->resolveNodeFromProperties();
  selectTower(next);
  addTower(next);
}

void cTowersManager::removeTowersOnPlaces(const std::vector<Engine::cVector2>& places) {
  std::vector<cTowerBase*> doomed;
  for (cTowerBase* tower : m_towers) {
    const Engine::cVector2& p = tower->getPosition();
    for (const Engine::cVector2& q : places)
      if (std::fabs(p.x - q.x) < 5.0f && std::fabs(p.y - q.y) < 5.0f) {
        doomed.push_back(tower);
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
  const float diff = std::fmod(angle - std::atan2(d.y, d.x), 360.0f * 0.017453292f);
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
  return reach > length;
}

int sectorCell(float offset, float cell, int cells) {
  const float index = std::floor(offset / cell);
  if (!(index > 0.0f)) return 0;
  return index >= float(cells - 1) ? cells - 1 : int(index);
}

}  // namespace

void cTowersManager::rebuildSectorTable() {
  m_sectorTable.clear();
  for (cTowerBase* tower : m_towers)
    m_sectorTable.push_back({tower->getPosition(), tower->getRadius(), tower});
  m_sectorTableValid = true;
  m_sectorGridUsable = false;
  m_sectorMaxRadius = 0.0f;
  m_sectorMinRadius = 0.0f;
  if (m_sectorTable.empty()) return;
  m_sectorMinRadius = m_sectorTable.front().radius;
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
    m_sectorMinRadius = std::min(m_sectorMinRadius, entry.radius);
  }
  m_sectorGridX = minX;
  m_sectorGridY = minY;
  m_sectorGridW = sectorCell(maxX - minX, kSectorCell, kSectorMaxSide) + 1;
  m_sectorGridH = sectorCell(maxY - minY, kSectorCell, kSectorMaxSide) + 1;
  const std::size_t cells = std::size_t(m_sectorGridW) * std::size_t(m_sectorGridH);
  const auto cellOf = [&](const Engine::cVector2& p) {
    return std::size_t(sectorCell(p.y - m_sectorGridY, kSectorCell, m_sectorGridH)) *
               std::size_t(m_sectorGridW) +
           std::size_t(sectorCell(p.x - m_sectorGridX, kSectorCell, m_sectorGridW));
  };
  m_sectorCellStart.assign(cells + 1, 0);
  for (const sSectorEntry& entry : m_sectorTable) ++m_sectorCellStart[cellOf(entry.position) + 1];
  for (std::size_t i = 0; i < cells; ++i) m_sectorCellStart[i + 1] += m_sectorCellStart[i];
  std::vector<std::uint32_t> fill(m_sectorCellStart.begin(), m_sectorCellStart.end() - 1);
  m_sectorCellItems.resize(m_sectorTable.size());
  for (std::size_t i = 0; i < m_sectorTable.size(); ++i)
    m_sectorCellItems[fill[cellOf(m_sectorTable[i].position)]++] = {
        m_sectorTable[i].position, m_sectorTable[i].radius, std::uint32_t(i)};
  m_sectorGridUsable = true;
}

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

cTowersManager::sSectorCone cTowersManager::sectorCone(float angle, float halfSectorDeg) {
  // A cheap test of the bearing, in doubles, turns away what lies plainly
  // outside the sector (by more than the float errors of the exact test).
  sSectorCone cone;
  const double half = double(halfSectorDeg * 0.017453292f);
  const double margin = 1e-4 + 1e-6 * std::fabs(double(angle));
  cone.test = half + margin < 3.0;
  if (!cone.test) return cone;
  cone.ux = std::cos(double(angle));
  cone.uy = std::sin(double(angle));
  cone.cosLimit = std::cos(half + margin);
  cone.share = std::min(1.0, (half + margin) / 3.14159);
  // The box around the sector's part of a disk (the whole disk for a wide
  // sector) as parts of its radius; a little larger for the float errors.
  if (half + margin < 1.5) {
    const double ux = cone.ux, uy = cone.uy;
    const double spread = half + margin, cosSpread = std::cos(spread);
    const double sinSpread = std::sin(spread);
    // The sector's corners on the rim, and the rim's extremes the sector holds.
    const double cx[2] = {ux * cosSpread + uy * sinSpread, ux * cosSpread - uy * sinSpread};
    const double cy[2] = {uy * cosSpread - ux * sinSpread, uy * cosSpread + ux * sinSpread};
    if (-ux < cosSpread) cone.left = std::min({0.0, cx[0], cx[1]});
    if (ux < cosSpread) cone.right = std::max({0.0, cx[0], cx[1]});
    if (-uy < cosSpread) cone.bottom = std::min({0.0, cy[0], cy[1]});
    if (uy < cosSpread) cone.top = std::max({0.0, cy[0], cy[1]});
  }
  return cone;
}

cTowersManager::sCellBox cTowersManager::sectorCells(const Engine::cVector2& position,
                                                     const sSectorCone& cone, float outer) const {
  const float pad = 1.0f + 1e-5f * (std::fabs(position.x) + std::fabs(position.y) + outer);
  const float left = float(cone.left * outer), right = float(cone.right * outer);
  const float bottom = float(cone.bottom * outer), top = float(cone.top * outer);
  sCellBox box;
  box.x0 = sectorCell(position.x + left - pad - m_sectorGridX, kSectorCell, m_sectorGridW);
  box.x1 = sectorCell(position.x + right + pad - m_sectorGridX, kSectorCell, m_sectorGridW);
  box.y0 = sectorCell(position.y + bottom - pad - m_sectorGridY, kSectorCell, m_sectorGridH);
  box.y1 = sectorCell(position.y + top + pad - m_sectorGridY, kSectorCell, m_sectorGridH);
  return box;
}

std::int64_t cTowersManager::firstTowerWithin(const Engine::cVector2& position, float inner,
                                              float angle, float halfSectorDeg,
                                              const sSectorCone& cone, float* length) const {
  const sCellBox box = sectorCells(position, cone, inner);
  std::int64_t first = -1;
  std::uint32_t best = std::uint32_t(m_sectorTable.size());
  for (int y = box.y0; y <= box.y1; ++y) {
    const std::size_t row = std::size_t(y) * std::size_t(m_sectorGridW);
    for (int x = box.x0; x <= box.x1; ++x) {
      const std::uint32_t end = m_sectorCellStart[row + std::size_t(x) + 1];
      // A cell's run is in list order: past the best so far, nothing wins.
      for (std::uint32_t k = m_sectorCellStart[row + std::size_t(x)];
           k < end && m_sectorCellItems[k].index < best; ++k) {
        const sSectorItem& entry = m_sectorCellItems[k];
        const Engine::cVector2 d = entry.position - position;
        float l = 0.0f;
        if (!withinReach(d, entry.radius, inner, l) || !(l < inner) || cone.rejects(d) ||
            !withinSector(d, angle, halfSectorDeg))
          continue;
        best = entry.index;
        first = std::int64_t(entry.index);
        *length = l;
        break;
      }
    }
  }
  return first;
}

cTowerBase* cTowersManager::walkSectorFrom(const Engine::cVector2& position, float bound,
                                           float angle, float halfSectorDeg,
                                           const sSectorCone& cone, std::int64_t first,
                                           float firstLength, float range) {
  for (int attempt = 0; attempt < 3; ++attempt, bound += 2.0f * m_sectorMaxRadius) {
    const float outer = bound + m_sectorMaxRadius;
    if (!(outer > 0.0f)) return nullptr;
    const sCellBox box = sectorCells(position, cone, outer);
    m_sectorCandidates.clear();
    for (int y = box.y0; y <= box.y1; ++y) {
      const std::size_t row = std::size_t(y) * std::size_t(m_sectorGridW);
      const std::uint32_t end = m_sectorCellStart[row + std::size_t(box.x1) + 1];
      for (std::uint32_t k = m_sectorCellStart[row + std::size_t(box.x0)]; k < end; ++k) {
        const sSectorItem& entry = m_sectorCellItems[k];
        if (std::int64_t(entry.index) <= first) continue;
        const Engine::cVector2 d = entry.position - position;
        float length = 0.0f;
        if (!withinReach(d, entry.radius, bound, length) || cone.rejects(d)) continue;
        if (withinSector(d, angle, halfSectorDeg))
          m_sectorCandidates.push_back({entry.index, d.x * d.x + d.y * d.y, length});
      }
    }
    std::sort(
        m_sectorCandidates.begin(), m_sectorCandidates.end(),
        [](const sSectorCandidate& a, const sSectorCandidate& b) { return a.index < b.index; });
    cTowerBase* result = first >= 0 ? m_sectorTable[std::size_t(first)].tower : nullptr;
    float r = first >= 0 ? firstLength : range;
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
      if (!(r <= bound)) {
        within = false;
        break;
      }
    }
    if (within) return result;
  }
  return scanSectorTable(position, range, angle, halfSectorDeg);
}

cTowerBase* cTowersManager::findTowerInSector(const Engine::cVector2& position, float range,
                                              float angle, float halfSectorDeg) {
  // In list order, a tower is taken when it lies within the reach and the
  // sector; the reach then becomes its distance, so the answer depends on
  // the order, and a wide tower at the rim widens it. The cells give the
  // towers in the sector within a bound, walked again in list order: any
  // other tower fails while the reach stays within the bound. When an
  // accepted tower lies beyond it, the search starts again with a wider one.
  //
  // Most of a long reach need not be read: the first tower in list order
  // that lies within a short distance `inner` of the point (and within its
  // reach at `inner`) is taken whatever came before it, since the reach is
  // never below `inner` until then (the range is above `inner`, and any
  // tower taken earlier lies farther, sizes being never below nought). From
  // there the reach is its distance, so the walk goes on from it over the
  // towers near the point only. `inner` starts where the sector holds a few
  // towers on average (at most half the range) and doubles while no tower
  // lies within it.
  if (!m_sectorTableValid) rebuildSectorTable();
  if (!m_sectorGridUsable || !std::isfinite(position.x) || !std::isfinite(position.y) ||
      !std::isfinite(range) || !std::isfinite(angle) || !std::isfinite(halfSectorDeg))
    return scanSectorTable(position, range, angle, halfSectorDeg);
  const sSectorCone cone = sectorCone(angle, halfSectorDeg);
  if (m_sectorMinRadius >= 0.0f) {
    const double area = double(m_sectorGridW) * double(m_sectorGridH) * kSectorCell * kSectorCell;
    float inner = float(std::sqrt(kSectorInnerTowers * area /
                                  (3.14159 * cone.share * double(m_sectorTable.size()))));
    inner = std::max(std::min(inner, range * 0.5f), kSectorCell * 0.5f);
    for (; inner < range; inner *= 2.0f) {
      float length = 0.0f;
      const std::int64_t first =
          firstTowerWithin(position, inner, angle, halfSectorDeg, cone, &length);
      if (first >= 0)
        return walkSectorFrom(position, length + m_sectorMaxRadius, angle, halfSectorDeg, cone,
                              first, length, range);
    }
  }
  return walkSectorFrom(position, range + m_sectorMaxRadius, angle, halfSectorDeg, cone, -1, 0.0f,
                        range);
}

void cTowersManager::playTowerAimEffect(cTowerBase* tower) {
  if (tower && std::find(m_towers.begin(), m_towers.end(), tower) != m_towers.end())
    tower->playAimEffect();
}

bool cTowersManager::isPlaceFree(const Engine::cVector2& point, const cTowerBase* ignored) {
  Engine::cVector2 p = point;
  if (m_world) m_world->snapToTowerCell(p);
  // A build place is taken by a tower on it and by one on a place that
  // overlaps it (an extra place off the grid reaching over a cell): towers
  // stand a cell apart at least, never one over another.
  const float apart = m_world ? float(m_world->getCellSize()) : 0.0f;
  for (cTowerBase* tower : m_towers) {
    if (tower == ignored) continue;
    const Engine::cVector2& q = tower->getPosition();
    if (q.x == p.x && q.y == p.y) return false;
    if (std::fabs(q.x - p.x) < apart && std::fabs(q.y - p.y) < apart) return false;
  }
  return true;
}
