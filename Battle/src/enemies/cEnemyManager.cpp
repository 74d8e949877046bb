// The unit-type table is shared by the whole program: it belongs to the
// current world's units file and holds its own reference to that document,
// so the elements that units keep stay valid until the table is reloaded.
// Units are removed from the list before they are deleted, so a unit's
// destructor that reaches back into the manager never finds itself; the walk
// over the list stays valid when troop carriers append units during it.
#include "Battle/enemies/cEnemyManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Battle/cConstructionsManager.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cTankBase.h"
#include "Battle/enemies/cTrooperBase.h"
#include "Battle/hud/cHealthBar.h"
#include "Battle/tutorial/BattleTutorials.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Events/Notifications/cNotification.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Widgets/cGameSoundManager.h"

namespace {
struct UnitTypeTable {
  // One reference to the units document, taken from the resource manager
  // numbered `ownerSerial`. That manager deletes what is still registered
  // when it goes, so a table that outlives it forgets the document instead
  // of giving it back. The manager is known by its number, not its address:
  // the next one may be made where it was.
  Engine::cXML* document = nullptr;
  unsigned long long ownerSerial = 0;
  Engine::iXML* units = nullptr;
  std::string path;         // the units document's file, named in its lines
  bool badIdsSaid = false;  // a table read again (none usable) says nothing again
  std::map<std::string, int> ids;
  int kinds[cEnemyBase::kUnitIdCount] = {};

  static unsigned long long currentManager() {
    return Engine::iResourceManager::getInstanceSerial();
  }
  void drop() {
    if (document && currentManager() == ownerSerial) {
      Engine::cResourceHandle<Engine::cXML> giveBack;
      giveBack.adopt(document);
    }
    document = nullptr;
    ownerSerial = 0;
    units = nullptr;
    path.clear();
    ids.clear();
    badIdsSaid = false;
  }
  // The table of a resource manager that is gone is no table.
  void checkOwner() {
    if (ownerSerial && currentManager() != ownerSerial) {
      document = nullptr;
      ownerSerial = 0;
      units = nullptr;
      path.clear();
      ids.clear();
    }
  }
  ~UnitTypeTable() { drop(); }
};
UnitTypeTable s_table;
std::vector<std::string> s_worldUnitsPaths;
bool s_worldUnitsPathsRead = false;

// Engine-sound slot of each internal unit id; fighters and bombers share one.
constexpr int kSoundSlotOfUnit[cEnemyBase::kUnitIdCount] = {0, 1, 2, 3, 4, 5, 6, 6};
constexpr int kUsedSoundSlots = 7;
constexpr const char* kEngineSoundNames[kUsedSoundSlots] = {
    "unit_soldier_step",      "unit_moto_engine", "unit_tank_light_engine",
    "unit_tank_heavy_engine", "unit_sau_engine",  "unit_machine_engine_2",
    "unit_aircraft_engine_1"};
constexpr int kFireAchievement = 6;

bool isVehicle(cEnemyBase* unit) {
  const int kind = unit->getKind();
  return kind == cEnemyBase::kTank || kind == cEnemyBase::kMotorcycle;
}

void unregisterVehicle(cEnemyBase* unit) {
  cConstructionsManager* constructions = getConstructionsManager();
  if (constructions && isVehicle(unit))
    constructions->removeCollisionObject(static_cast<cTankBase*>(unit));
}

// An armour class is one unit type: a unit is made from the first name (in
// name order) listed under its id, so types sharing an id are all sent as
// that one. One line for each shared id, naming the file and every type.
void reportSharedUnitIds() {
  std::map<int, std::vector<std::string>> names;
  for (const auto& [name, id] : s_table.ids) names[id].push_back(name);
  for (const auto& [id, shared] : names) {
    if (shared.size() < 2) continue;
    std::string list;
    for (std::size_t i = 0; i < shared.size(); ++i) {
      if (i) list += i + 1 == shared.size() ? " and " : ", ";
      list += "'" + shared[i] + "'";
    }
    Engine::debugPrint(
        "(WW) Units %s in '%s' share internal_id %d: an armour class is one unit type, so "
        "every unit of them is sent as '%s'",
        list.c_str(), Engine::logExcerpt(s_table.path).c_str(), id, shared.front().c_str());
  }
}

void playSound(const char* name) {
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance()) sounds->play(name, false);
}
}  // namespace

cEnemyManager::cEnemyManager(bool withWorld) : m_withWorld(withWorld) {
  if (!withWorld) return;
  openEnemyUnitsDocument();
  loadEnemyUnitTypes();
  if (cGameState* state = cGameState::getInstance())
    m_fireDeaths = state->getIntValue(kFireDeathsKey, 0);
}

cEnemyManager::~cEnemyManager() {
  if (m_withWorld)
    if (cGameState* state = cGameState::getInstance())
      state->setIntValue(kFireDeathsKey, m_fireDeaths);
  clear();
}

cEnemyBase* cEnemyManager::spawnEnemy(int unitId, std::uint32_t color, int pathId, float progress) {
  cEnemyBase* unit = createEnemyUnitById(unitId);
  if (!unit) return nullptr;
  unit->setTargetId(m_nextTargetId++);
  unit->loadParams(color);
  cPath* path = m_world ? m_world->getPathById(pathId) : nullptr;
  cConstructionsManager* constructions = getConstructionsManager();
  if (constructions && isVehicle(unit))
    constructions->addCollisionObject(static_cast<cTankBase*>(unit));
  // The first tank of a battle starts the anti-tank lesson.
  if (unit->getKind() == cEnemyBase::kTank && getGame()) onTankSpawnedTutorial();
  // Listed before its first step: the step may already look the unit up.
  m_units.push_back(unit);
  m_listed.insert(unit);
  m_byId.emplace(unit->getTargetId(), unit);
  // A search grid made since the units last moved takes the newcomer in
  // where it stands after its first placing; a search made during that
  // placing makes the grid anew, as it would without the newcomer.
  const bool gridWasValid = m_gridValid && !m_inUpdate;
  const std::size_t listed = m_units.size();
  m_gridValid = false;
  unit->setPath(path, progress);
  // A unit listed during the placing (none is taken out then) is not filed.
  if (gridWasValid && !m_gridValid && m_units.size() == listed) {
    fileOnGrid(unit);
    m_gridValid = true;
  }
  return unit;
}

std::list<cEnemyBase*>::iterator cEnemyManager::removeUnit(std::list<cEnemyBase*>::iterator it) {
  cEnemyBase* unit = *it;
  unregisterVehicle(unit);
  it = m_units.erase(it);
  m_listed.erase(unit);
  m_byId.erase(unit->getTargetId());
  m_gridValid = false;
  delete unit;
  return it;
}

void cEnemyManager::setGodHandClick(const Engine::cVector2& worldPoint) {
  m_hasClick = true;
  m_click = worldPoint;
}

void cEnemyManager::update(float dt) {
  m_gridValid = false;
  m_inUpdate = true;
  // The vehicles' columns are filed where they stand; each vehicle files its
  // own again after its step.
  if (cConstructionsManager* constructions = getConstructionsManager())
    constructions->refileContacts();
  const bool godHand = m_hasClick && m_godHandArmed;
  m_hasClick = false;
  float best = float(m_godHandRadiusSq);
  cEnemyBase* chosen = nullptr;
  bool present[kEngineSoundSlots] = {};
  for (auto it = m_units.begin(); it != m_units.end();) {
    cEnemyBase* unit = *it;
    const int code = unit->update(dt);
    if (code != cEnemyBase::kAlive) {
      if (code == cEnemyBase::kReachedBase && m_world) m_world->onBoxHit();
      it = removeUnit(it);
      continue;
    }
    if (unit->isTargetable()) present[kSoundSlotOfUnit[unit->getUnitId() & 7]] = true;
    if (godHand && unit->isTargetable()) {
      const Engine::cVector2 d = unit->getPosition() - m_click;
      const float d2 = d.x * d.x + d.y * d.y;
      if (d2 < best) {
        best = d2;
        chosen = unit;
      }
    }
    ++it;
  }
  if (chosen) {
    const bool infantry = chosen->getKind() == cEnemyBase::kInfantry;
    chosen->takeDamage(float(kGodHandDamage), Engine::cVector2(), iTarget::kDirectHit);
    playSound(infantry ? "ras_god_killsolders" : "ras_god_technika");
  } else if (godHand) {
    if (cExplodingManager* particles = getExplodingManager())
      particles->spawnEffect("exploding_soldier", &m_click, false);
    playSound("ras_god_loose");
  }
  updateEngineSounds(present);
  m_gridValid = false;
  m_inUpdate = false;
}

void cEnemyManager::updateEngineSounds(const bool present[kEngineSoundSlots]) {
  cGameSoundManager* sounds = cGameSoundManager::getInstance();
  if (!sounds) return;
  for (int slot = 0; slot < kUsedSoundSlots; ++slot) {
    if (present[slot] && !m_engineSounds[slot]) {
      m_engineSounds[slot] = sounds->play(kEngineSoundNames[slot], true);
    } else if (!present[slot] && m_engineSounds[slot]) {
      sounds->killSound(m_engineSounds[slot]);
      m_engineSounds[slot] = nullptr;
    }
  }
}

void cEnemyManager::stopEngineSounds() {
  cGameSoundManager* sounds = cGameSoundManager::getInstance();
  for (Engine::cSound*& sound : m_engineSounds) {
    if (sound && sounds) sounds->killSound(sound);
    sound = nullptr;
  }
}

void cEnemyManager::clear() {
  stopEngineSounds();
  while (!m_units.empty()) removeUnit(m_units.begin());
  cEnemyBase::resetEnemyShootCounters();
}

// Each pass in one particle group: the units' smoke and fire go out after
// their bodies, a few draws for the pass instead of two for every unit.
void cEnemyManager::drawUnitsUnderBridges() {
  cExplodingManager::beginDrawGroup();
  for (cEnemyBase* unit : m_units)
    if (unit->isUnderBridge()) unit->draw();
  cExplodingManager::endDrawGroup();
}

void cEnemyManager::drawUnits() {
  cExplodingManager::beginDrawGroup();
  for (cEnemyBase* unit : m_units)
    if (unit->getKind() != cEnemyBase::kAircraft && !unit->isUnderBridge()) unit->draw();
  cExplodingManager::endDrawGroup();
  cExplodingManager::beginDrawGroup();
  for (cEnemyBase* unit : m_units)
    if (unit->getKind() == cEnemyBase::kAircraft) unit->draw();
  cExplodingManager::endDrawGroup();
}

void cEnemyManager::drawHealthBars() {
  if (!m_healthBar) m_healthBar = std::make_unique<cHealthBar>();
  for (cEnemyBase* unit : m_units) m_healthBar->drawEnemyHealth(unit);
}

bool cEnemyManager::contains(const cEnemyBase* unit) const {
  return unit && m_listed.count(unit) != 0;
}

cEnemyBase* cEnemyManager::findUnitByTargetId(int targetId) const {
  const auto found = m_byId.find(targetId);
  return found == m_byId.end() ? nullptr : found->second;
}

namespace {

// Whether a unit `remaining` samples from the exit would beat the best so far.
bool beatsBest(cEnemyBase* unit, std::uint32_t remaining, std::uint32_t best, cEnemyBase* result) {
  return remaining < best ||
         (remaining == best && result && unit->getTargetId() < result->getTargetId());
}

// Keeps the unit with the least path left, the first created on ties.
void keepNearestToExit(cEnemyBase* unit, std::uint32_t& best, cEnemyBase*& result) {
  const std::uint32_t remaining = unit->getRemainingPath();
  if (beatsBest(unit, remaining, best, result)) {
    best = remaining;
    result = unit;
  }
}

}  // namespace

cEnemyBase* cEnemyManager::findTarget(const Engine::cVector2& position, const float& range,
                                      const float& minRange, cNode* towerNode, const int& kind,
                                      const int& level, const std::list<cEnemyBase*>& excluded) {
  // The least remaining path wins; among equals the unit created first
  // (target ids grow in creation order, which is the list's order).
  std::uint32_t best = kNoBest;
  cEnemyBase* result = nullptr;
  // The tower's hit table by unit type, read once for each type met: the
  // units it cannot hurt are passed by in the cells untouched.
  std::uint64_t known = 0, hurt = 0;
  const auto cannotHurt = [&](const sGridEntry& entry) {
    if (!towerNode || entry.unitId < 0 || entry.unitId >= 64) return false;
    const std::uint64_t bit = std::uint64_t(1) << entry.unitId;
    if (!(known & bit)) {
      known |= bit;
      if (towerNode->getHitCoefficient(level, entry.unitId) > 0.0f) hurt |= bit;
    }
    return !(hurt & bit);
  };
  forUnitsNear(
      position, range, kind,
      [&](const auto& found) {
        if constexpr (std::is_same_v<std::decay_t<decltype(found)>, sGridEntry>) {
          // A unit from the grid comes with its place, radius and path left
          // as filed, which are its own until the units move again (the grid
          // is made anew then); runs of a kind or a type the tower cannot
          // hurt were passed over before.
          cEnemyBase* unit = found.unit;
          if (!(found.remaining < best ||
                (found.remaining == best && result && found.targetId < result->getTargetId())))
            return;
          if (!unit->isTargetable()) return;
          if (towerNode && (found.unitId < 0 || found.unitId >= 64) &&
              towerNode->getHitCoefficient(level, found.unitId) <= 0.0f)
            return;
          if (std::find(excluded.begin(), excluded.end(), unit) != excluded.end()) return;
          const float dx = found.x - position.x, dy = found.y - position.y;
          const float d = float(std::sqrt(double(dx * dx + dy * dy)));
          if (!(d < found.radius + range)) return;
          if (!(found.radius + d >= minRange)) return;
          best = found.remaining;
          result = unit;
        } else {
          cEnemyBase* unit = found;
          // The winner is the least (remaining path, id) whatever the order
          // the units come in, so a unit that cannot beat the best so far is
          // passed by before the dearer tests.
          if (!beatsBest(unit, unit->getRemainingPath(), best, result)) return;
          if (kind != cEnemyBase::kAnyKind && unit->getKind() != kind) return;
          if (!unit->isTargetable()) return;
          if (towerNode && towerNode->getHitCoefficient(level, unit->getUnitId()) <= 0.0f) return;
          if (std::find(excluded.begin(), excluded.end(), unit) != excluded.end()) return;
          const float d = (unit->getPosition() - position).getLength();
          if (!(d < unit->getRadius() + range)) return;
          if (!(unit->getRadius() + d >= minRange)) return;
          keepNearestToExit(unit, best, result);
        }
      },
      [&](const sGridEntry& entry) {
        // The cell's later units come after this one: none of them can win.
        return !(entry.remaining < best ||
                 (entry.remaining == best && result && entry.targetId < result->getTargetId()));
      },
      cannotHurt);
  return result;
}

cEnemyBase* cEnemyManager::findTargetAnyKind(const Engine::cVector2& position, const float& range,
                                             const float& minRange, cNode* towerNode,
                                             const int& level,
                                             const std::list<cEnemyBase*>& excluded) {
  return findTarget(position, range, minRange, towerNode, cEnemyBase::kAnyKind, level, excluded);
}

cEnemyBase* cEnemyManager::findUnitNearestToExit(const Engine::cVector2& position,
                                                 const float& range, const int& kind,
                                                 const bool& otherKinds) {
  std::uint32_t best = kNoBest;
  cEnemyBase* result = nullptr;
  forUnitsNear(
      position, range, cEnemyBase::kAnyKind,
      [&](cEnemyBase* unit) {
        if (!beatsBest(unit, unit->getRemainingPath(), best, result)) return;
        const int unitKind = unit->getKind();
        const bool kindFits = kind == cEnemyBase::kAnyKind || (!otherKinds && unitKind == kind) ||
                              (otherKinds && unitKind != kind);
        if (!kindFits || !unit->isTargetable()) return;
        const float d = (unit->getPosition() - position).getLength();
        if (!(d < unit->getRadius() + range)) return;
        keepNearestToExit(unit, best, result);
      },
      [&](const sGridEntry& entry) {
        return !(entry.remaining < best ||
                 (entry.remaining == best && result && entry.targetId < result->getTargetId()));
      });
  return result;
}

bool cEnemyManager::runThenNearerExit(const sGridEntry& a, const sGridEntry& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.unitId != b.unitId) return a.unitId < b.unitId;
  return a.remaining != b.remaining ? a.remaining < b.remaining : a.targetId < b.targetId;
}

void cEnemyManager::rebuildGrid() {
  m_gridValid = true;
  m_offGrid.clear();
  m_maxRadius = 0.0f;
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  bool any = false;
  for (cEnemyBase* unit : m_units) {
    const Engine::cVector2& p = unit->getPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  m_gridX = minX;
  m_gridY = minY;
  m_gridW = std::clamp(int((maxX - minX) / kGridCell) + 1, 1, kMaxGridSide);
  m_gridH = std::clamp(int((maxY - minY) / kGridCell) + 1, 1, kMaxGridSide);
  // The cells keep their storage from one rebuild to the next.
  const std::size_t cells = std::size_t(m_gridW) * std::size_t(m_gridH);
  if (m_grid.size() < cells) m_grid.resize(cells);
  for (std::size_t i = 0; i < cells; ++i) m_grid[i].clear();
  m_byTargetId.assign(m_units.begin(), m_units.end());
  for (cEnemyBase* unit : m_units) {
    const Engine::cVector2& p = unit->getPosition();
    const float radius = unit->getRadius();
    m_maxRadius = std::max(m_maxRadius, radius);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      m_offGrid.push_back(unit);
      continue;
    }
    gridCell(p).push_back(gridEntry(unit, p, radius));
  }
  for (std::size_t i = 0; i < cells; ++i) {
    std::vector<sGridEntry>& cell = m_grid[i];
    if (cell.size() > 1)
      std::sort(cell.begin(), cell.end(),
                [](const sGridEntry& a, const sGridEntry& b) { return runThenNearerExit(a, b); });
    markRuns(cell);
  }
}

std::vector<cEnemyManager::sGridEntry>& cEnemyManager::gridCell(const Engine::cVector2& p) {
  // Clamped at the edges: a unit beyond the bounds lies in an edge cell,
  // which every search reaching it covers.
  const int cx = std::clamp(int((p.x - m_gridX) / kGridCell), 0, m_gridW - 1);
  const int cy = std::clamp(int((p.y - m_gridY) / kGridCell), 0, m_gridH - 1);
  return m_grid[std::size_t(cy) * std::size_t(m_gridW) + std::size_t(cx)];
}

cEnemyManager::sGridEntry cEnemyManager::gridEntry(cEnemyBase* unit, const Engine::cVector2& p,
                                                   float radius) {
  return {p.x,
          p.y,
          unit->getKind(),
          unit->getUnitId(),
          unit->getRemainingPath(),
          unit->getTargetId(),
          0,
          radius,
          unit};
}

void cEnemyManager::markRuns(std::vector<sGridEntry>& cell) {
  for (std::size_t end = cell.size(); end > 0; --end) {
    const bool runGoesOn = end < cell.size() && cell[end].kind == cell[end - 1].kind &&
                           cell[end].unitId == cell[end - 1].unitId;
    cell[end - 1].runEnd = runGoesOn ? cell[end].runEnd : std::uint32_t(end);
  }
}

void cEnemyManager::fileOnGrid(cEnemyBase* unit) {
  // The newest unit has the greatest target id.
  m_byTargetId.push_back(unit);
  const Engine::cVector2& p = unit->getPosition();
  const float radius = unit->getRadius();
  m_maxRadius = std::max(m_maxRadius, radius);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    m_offGrid.push_back(unit);
    return;
  }
  std::vector<sGridEntry>& cell = gridCell(p);
  const sGridEntry entry = gridEntry(unit, p, radius);
  const auto at = std::upper_bound(
      cell.begin(), cell.end(), entry,
      [](const sGridEntry& a, const sGridEntry& b) { return runThenNearerExit(a, b); });
  cell.insert(at, entry);
  markRuns(cell);
}

bool cEnemyManager::gridServes(const Engine::cVector2& p, float reach) const {
  // Units move while they are stepped: searches made then walk the list.
  return !m_referenceScan && !m_inUpdate && std::isfinite(reach) && std::isfinite(p.x) &&
         std::isfinite(p.y);
}

template <class Visit, class Cutoff, class Skip>
void cEnemyManager::forUnitsNear(const Engine::cVector2& p, float reach, int kind, Visit visit,
                                 Cutoff cutoff, Skip skip) {
  if (!gridServes(p, reach)) {
    for (cEnemyBase* unit : m_units) visit(unit);
    return;
  }
  if (!m_gridValid) rebuildGrid();
  for (cEnemyBase* unit : m_offGrid) visit(unit);
  // Cells are clamped at the grid's edges, so a unit beyond the bounds
  // (none, right after a rebuild) still lies in an edge cell.
  const float r = std::max(reach, 0.0f) + m_maxRadius + 1.0f;
  const int x0 = std::clamp(int(std::floor((p.x - r - m_gridX) / kGridCell)), 0, m_gridW - 1);
  const int x1 = std::clamp(int(std::floor((p.x + r - m_gridX) / kGridCell)), 0, m_gridW - 1);
  const int y0 = std::clamp(int(std::floor((p.y - r - m_gridY) / kGridCell)), 0, m_gridH - 1);
  const int y1 = std::clamp(int(std::floor((p.y + r - m_gridY) / kGridCell)), 0, m_gridH - 1);
  const float r2 = r * r;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const std::vector<sGridEntry>& cell =
          m_grid[std::size_t(y) * std::size_t(m_gridW) + std::size_t(x)];
      // A run of one kind and type at a time: a run the search has no use
      // for is passed over whole, and a run ends where it cuts off.
      for (std::size_t i = 0; i < cell.size();) {
        const sGridEntry& head = cell[i];
        const std::size_t end = head.runEnd;
        if ((kind != cEnemyBase::kAnyKind && head.kind != kind) || skip(head)) {
          i = end;
          continue;
        }
        for (; i < end; ++i) {
          const sGridEntry& entry = cell[i];
          if (cutoff(entry)) break;
          const float dx = entry.x - p.x, dy = entry.y - p.y;
          if (dx * dx + dy * dy > r2) continue;
          // A visitor that takes the entry sees the unit's place and radius
          // as filed.
          if constexpr (std::is_invocable_v<Visit, const sGridEntry&>)
            visit(entry);
          else
            visit(entry.unit);
        }
        i = end;
      }
    }
}

void cEnemyManager::collectUnitsNear(const Engine::cVector2& p, float reach, int alsoTargetId,
                                     std::vector<cEnemyBase*>& out) {
  out.clear();
  if (!gridServes(p, reach)) {
    out.assign(m_units.begin(), m_units.end());
    return;
  }
  // Target ids grow in creation order, which is the list's order; each id is
  // read once, so the sort compares numbers instead of reaching into units.
  // A unit filed on the grid is kept when its own radius reaches: the
  // callers' test (distance within radius plus reach) with a margin.
  m_nearById.clear();
  const float margin = std::max(reach, 0.0f) + 1.0f;
  forUnitsNear(p, reach, cEnemyBase::kAnyKind, [&](const auto& found) {
    if constexpr (std::is_same_v<std::decay_t<decltype(found)>, sGridEntry>) {
      const float dx = found.x - p.x, dy = found.y - p.y;
      const float within = found.radius + margin;
      if (dx * dx + dy * dy <= within * within) m_nearById.emplace_back(found.targetId, found.unit);
    } else {
      m_nearById.emplace_back(found->getTargetId(), found);
    }
  });
  std::sort(m_nearById.begin(), m_nearById.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  out.reserve(m_nearById.size() + 1);
  for (const auto& entry : m_nearById) out.push_back(entry.second);
  if (alsoTargetId < 0) return;
  const auto idBelow = [](cEnemyBase* unit, int id) { return unit->getTargetId() < id; };
  auto near = std::lower_bound(out.begin(), out.end(), alsoTargetId, idBelow);
  if (near != out.end() && (*near)->getTargetId() == alsoTargetId) return;
  auto found = std::lower_bound(m_byTargetId.begin(), m_byTargetId.end(), alsoTargetId, idBelow);
  if (found != m_byTargetId.end() && (*found)->getTargetId() == alsoTargetId)
    out.insert(near, *found);
}

void cEnemyManager::collectEnemiesInCone(std::list<cEnemyBase*>& out, float x, float y, float dirX,
                                         float dirY, float range, float maxAngle,
                                         int excludedUnitId, int unitId) {
  const Engine::cVector2 origin(x, y);
  const Engine::cVector2 direction = Engine::cVector2(dirX, dirY) - origin;
  for (cEnemyBase* unit : m_units) {
    const int id = unit->getUnitId();
    if (unitId != 4 && id != unitId) continue;
    if (excludedUnitId != 4 && id == excludedUnitId) continue;
    const Engine::cVector2 to = unit->getPosition() - origin;
    const float reach = unit->getRadius() + range;
    if (reach * reach < to.x * to.x + to.y * to.y) continue;
    if (to.getAngle(&direction) <= maxAngle) out.push_back(unit);
  }
}

cPath* cEnemyManager::findLeadingGroundEnemy(Engine::cVector2* outPoint, float* outAngle,
                                             int category,
                                             std::map<cPath*, std::list<sThrowPoint>>& points) {
  std::uint32_t bestRemaining = kNoBest;
  unsigned bestIndex = 0;
  cPath* resultPath = nullptr;
  const sThrowPoint* result = nullptr;
  for (cEnemyBase* unit : m_units) {
    const int kind = unit->getKind();
    if (kind == cEnemyBase::kAircraft || !unit->isTargetable()) continue;
    if (category == 0 && kind == cEnemyBase::kInfantry) continue;
    if (category == 1 && isVehicle(unit)) continue;
    cPath* path = unit->getPath();
    if (!path) continue;
    unsigned s = unsigned(std::max(0.0f, unit->getPathProgress()));
    if (auto* trooper = dynamic_cast<cTrooperBase*>(unit);
        trooper && trooper->getCurrentPath() != path)
      s = path->findNearestSampleFrom(unit->getPosition().x, unit->getPosition().y, s);
    const std::uint32_t remaining = path->getSampleCount() - s;
    if (remaining > bestRemaining) continue;
    auto found = points.find(path);
    if (found == points.end()) continue;
    for (const sThrowPoint& point : found->second) {
      if (point.available && remaining > point.index && point.index > bestIndex) {
        result = &point;
        resultPath = path;
        bestIndex = point.index;
        bestRemaining = remaining;
      }
    }
  }
  // With no unit to lead, the farthest free point wins; equal points go to
  // the path the world lists first, never to the one at the lower address.
  const std::vector<cPath*>* paths = result ? nullptr : getPaths();
  for (cPath* path : paths ? *paths : std::vector<cPath*>()) {
    auto found = points.find(path);
    if (found == points.end()) continue;
    for (const sThrowPoint& point : found->second)
      if (point.available && point.index > bestIndex) {
        result = &point;
        resultPath = path;
        bestIndex = point.index;
      }
  }
  if (!result) return nullptr;
  *outPoint = result->position;
  *outAngle = resultPath->getAngleAt(resultPath->getSampleCount() - bestIndex);
  return resultPath;
}

void cEnemyManager::applySlow(cEnemyBase* unit, const float& factor, const float& time) {
  if (contains(unit)) unit->applySlow(factor, time);
}

void cEnemyManager::applyDefense(cEnemyBase* unit, const float& factor, const float& time) {
  if (contains(unit)) unit->applyDefense(factor, time);
}

void cEnemyManager::setAircraftAimedBy(cEnemyBase* unit, int towerId, const bool& released) {
  if (!contains(unit) || unit->getKind() != cEnemyBase::kAircraft) return;
  static_cast<cAircraftBase*>(unit)->setAimedBy(towerId, released);
}

void cEnemyManager::requestAircraftState(cEnemyBase* unit, const int& state) {
  if (!contains(unit) || unit->getKind() != cEnemyBase::kAircraft) return;
  static_cast<cAircraftBase*>(unit)->requestState(state);
}

void cEnemyManager::countFireDeath() {
  m_fireDeaths += 1;
  if (cNotification* notifications = getNotifications())
    notifications->setAchievementProgress(kFireAchievement, float(m_fireDeaths * 100 / 100));
}

const std::vector<cPath*>* cEnemyManager::getPaths() {
  return m_world ? &m_world->getPaths() : nullptr;
}

void cEnemyManager::getEnemies(std::list<cEnemyBase*>& out) const {
  out.assign(m_units.begin(), m_units.end());
}

// The unit-type table ------------------------------------------------------

std::string cEnemyManager::getWorldUnitsPath(int worldIndex) {
  if (!s_worldUnitsPathsRead) {
    s_worldUnitsPathsRead = true;
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    Engine::cResourceHandle<Engine::cXML> doc;
    if (resources) doc.adopt(resources->getXML("game/worlds.xml"));
    Engine::iXML* worlds = nullptr;
    if (doc.get() && doc.get()->getChild("worlds", worlds) && worlds) {
      Engine::XmlNodeList list;
      worlds->getChildrenByName("world", {}, list);
      for (Engine::iXML* world : list) {
        std::string path;
        Engine::parseStringW(path, world->getAttribute("units_path"));
        s_worldUnitsPaths.push_back(path);
      }
    }
  }
  if (s_worldUnitsPaths.empty()) return std::string();
  const int last = int(s_worldUnitsPaths.size()) - 1;
  return s_worldUnitsPaths[std::clamp(worldIndex, 0, last)];
}

void cEnemyManager::resetWorldUnitsPaths() {
  s_worldUnitsPaths.clear();
  s_worldUnitsPathsRead = false;
}

void cEnemyManager::openEnemyUnitsDocument() {
  s_table.checkOwner();
  cGameState* state = cGameState::getInstance();
  const std::string path = getWorldUnitsPath(state ? state->m_currentWorld : 0);
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  // The document is taken before the table gives its reference back: a file
  // the table holds already (with or without units) is then neither read
  // nor said again.
  Engine::cXML* document = path.empty() || !resources ? nullptr : resources->getXML(path);
  const bool heldAlready = document && document == s_table.document;
  // The previous world's types go whatever the new file holds: a file
  // without units leaves the table empty rather than stale.
  s_table.drop();
  if (!document) return;
  s_table.document = document;
  s_table.path = path;
  s_table.ownerSerial = Engine::iResourceManager::getInstanceSerial();
  Engine::iXML* units = nullptr;
  if (!document->getChild("units", units) || !units) {
    // A file that is missing or no XML was said by its reader, naming it;
    // one read whole but without units is said here.
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    const bool said = heldAlready || document->loadFailed() || (files && !files->fileExists(path));
    if (!said)
      Engine::debugPrint("(EE) Units file '%s' has no units section: no enemy unit is known",
                         Engine::logExcerpt(path).c_str());
    return;
  }
  s_table.units = units;
}

void cEnemyManager::loadEnemyUnitTypes() {
  s_table.checkOwner();
  if (!s_table.units) openEnemyUnitsDocument();
  s_table.ids.clear();
  if (!s_table.units) return;
  const int count = s_table.units->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    std::string name;
    if (!s_table.units->getChildAt(i, child, &name) || !child) continue;
    if (child->getAttribute("internal_id").empty()) continue;
    int id = -1;
    Engine::parseIntW(id, child->getAttribute("internal_id"));
    if (id < 0 || id >= cEnemyBase::kUnitIdCount) {
      // Said here, where the bad value is; the waves that name the unit then
      // find it missing.
      if (!s_table.badIdsSaid)
        Engine::debugPrint("(WW) Unit '%s' in '%s': internal_id \"%s\" is not 0..%d; left out.",
                           name.c_str(), s_table.path.c_str(),
                           Engine::logExcerpt(child->getAttribute("internal_id")).c_str(),
                           cEnemyBase::kUnitIdCount - 1);
      continue;
    }
    s_table.ids.emplace(name, id);
    int kind = 0;
    Engine::parseIntW(kind, child->getAttribute("kind"));
    s_table.kinds[id] = kind;
  }
  if (!s_table.badIdsSaid) reportSharedUnitIds();
  s_table.badIdsSaid = true;
}

void cEnemyManager::releaseEnemyUnitTypes() { s_table.drop(); }

const std::map<std::string, int>& cEnemyManager::getEnemyUnitIds() {
  s_table.checkOwner();
  if (s_table.ids.empty()) loadEnemyUnitTypes();
  return s_table.ids;
}

std::string cEnemyManager::getEnemyUnitsFile() {
  s_table.checkOwner();
  return s_table.path;
}

std::string cEnemyManager::getEnemyUnitName(int id) {
  s_table.checkOwner();
  for (const auto& [name, unitId] : s_table.ids)
    if (unitId == id) return name;
  return std::string();
}

int cEnemyManager::getEnemyUnitKind(int id) {
  s_table.checkOwner();
  if (s_table.ids.empty()) loadEnemyUnitTypes();
  return s_table.kinds[id & 7];
}

cEnemyBase* cEnemyManager::createEnemyUnitById(int id) {
  const std::string name = getEnemyUnitName(id);
  if (name.empty() || !s_table.units) return nullptr;
  Engine::iXML* node = nullptr;
  if (!s_table.units->getChild(name, node) || !node) return nullptr;
  return createEnemyUnit(node, id);
}
