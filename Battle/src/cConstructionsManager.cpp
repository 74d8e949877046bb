/*
 * Owns the battle's engineering constructions and the push chains that link colliding objects
 * standing one behind another. A registered object starts in a chain of its own; when the front
 * object of a chain touches the rear of another, the two are merged into a new chain and the
 * emptied ones are deleted in the next update. A hash grid of the chains' rear positions keeps
 * that search short and has to be refiled as objects move. The manager also runs the crossroad
 * zones, the looped pushing sound and the searches by place.
 */
#include "Battle/cConstructionsManager.h"

#include <algorithm>
#include <cmath>

#include "Battle/cBarbWire.h"
#include "Battle/cBaseBarbWire.h"
#include "Battle/cCrossroadZone.h"
#include "Battle/cEngineer.h"
#include "Battle/cEngineeringConstruction.h"
#include "Battle/cHedgehog.h"
#include "Battle/cHedgehogPushChain.h"
#include "Battle/iCollisionObject.h"
#include "Battle/hud/cHealthBar.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Engine/cSound.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "Battle/towers/Explosions.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Widgets/cGameSoundManager.h"

namespace {
// Columns on different levels (bridge and ground) meet only near a bridge end.
bool nearBridgeEnd(iCollisionObject* object) {
  cPath* path = object->getPath();
  // An object without a path never counts as near a bridge end.
  return path && path->isNearBridgeEnd(object->getPathProgress());
}

// The contact grid's cell of a coordinate (a number), kept within a range
// where the cell number is exact.
long contactCell(float v, float cell) {
  // Rounding down keeps the cells on both sides of zero apart: with a cell of 100, -50 falls in
  // cell -1 and 50 in cell 0.
  return long(std::clamp(std::floor(v / cell), -1.0e6f, 1.0e6f));
}

// The bucket of a cell, of `buckets` (a power of two).
std::size_t contactBucket(long cx, long cy, std::size_t buckets) {
  // Different cells may share a bucket. That costs a few extra candidates but no wrong contact,
  // because touches measures the real distance.
  const std::uint64_t h =
      std::uint64_t(cx) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(cy) * 0xC2B2AE3D27D4EB4Full;
  return std::size_t(h ^ (h >> 29)) & (buckets - 1);
}
}  // namespace

cConstructionsManager::cConstructionsManager() : m_healthBar(std::make_unique<cHealthBar>()) {}

cConstructionsManager::~cConstructionsManager() {
  stopPushingSound();
  // These are deleted directly and not through discard, so no engineer is told while the manager
  // goes down.
  for (cEngineeringConstruction* construction : m_constructions) delete construction;
  m_constructions.clear();
  for (cHedgehogPushChain* chain : m_chains) delete chain;
  m_chains.clear();
  m_chainOf.clear();
  m_filing.clear();
  m_collisionObjects.clear();
  m_registrations.clear();
  m_registered.clear();
  m_crossroads.clear();
}

void cConstructionsManager::update(float dt) {
  // Objects may have moved since the last update, so the buckets are brought up to date before any
  // construction searches them.
  refileContacts();
  // A snapshot: an update may remove other constructions (a vehicle running
  // over barbed wire) or add some (a wreck's hedgehog).
  const std::vector<cEngineeringConstruction*> snapshot(m_constructions.begin(),
                                                        m_constructions.end());
  for (cEngineeringConstruction* construction : snapshot) {
    // The pointer is compared with the live list before it is used, since an earlier update in
    // this loop may have deleted the construction.
    if (std::find(m_constructions.begin(), m_constructions.end(), construction) ==
        m_constructions.end())
      continue;
    construction->update(dt);
    if (construction->isDestroyed())
      discard(construction);
    else if (construction->getKind() & cEngineeringConstruction::kHedgehogBit)
      if (iCollisionObject* object = construction->getCollisionObject()) noteMoved(object);
  }
  // The empty chains go, and their entries in the index with them (one walk
  // of the index for all of them).
  std::vector<const cHedgehogPushChain*> gone;
  for (auto it = m_chains.begin(); it != m_chains.end();) {
    if ((*it)->empty()) {
      gone.push_back(*it);
      // The grid entry must go before the chain is deleted, or a later search would follow a
      // dangling pointer.
      forgetChain(*it);
      it = m_chains.erase(it);
    } else {
      ++it;
    }
  }
  if (!gone.empty()) {
    // Sorted once, the list answers each index entry with a binary search.
    std::sort(gone.begin(), gone.end());
    std::erase_if(m_chainOf, [&gone](const auto& entry) {
      return std::binary_search(gone.begin(), gone.end(), entry.second);
    });
    // Deleted last, when the grid, the list and the index no longer refer to these chains.
    for (const cHedgehogPushChain* chain : gone) delete chain;
  }
  // The sound stops here and not in setPushed, so a push that ends and begins again before this
  // point does not cut it off.
  if (m_pushingSound && m_pushedCount == 0) stopPushingSound();
}

void cConstructionsManager::draw(bool underBridges) {
  for (cEngineeringConstruction* construction : m_constructions) {
    // Each pass draws the constructions of one bridge level, so both passes are needed to show
    // them all.
    if (construction->isUnderBridge() != underBridges) continue;
    construction->draw();
    if (!(construction->getKind() & cEngineeringConstruction::kHedgehogBit)) continue;
    auto* hedgehog = dynamic_cast<cHedgehog*>(construction);
    if (!hedgehog) continue;
    const float fraction = hedgehog->getHealthPercent() / 100.0f;
    // The bar appears for damaged hedgehogs alone: 75 percent draws a bar of 0.75, full health
    // draws none.
    if (fraction < 1.0f) {
      const Engine::cVector2& p = hedgehog->getConstructionPosition();
      m_healthBar->drawBar(Engine::cVector2(p.x, p.y - kHealthBarLift), fraction);
    }
  }
  if (!underBridges)
    for (cHedgehogPushChain* chain : m_chains) chain->drawDebug();
}

void cConstructionsManager::reset() {
  m_pushedCount = 0;
  stopPushingSound();
  while (!m_constructions.empty()) discard(m_constructions.front());
  // The chains are freed after the constructions, because discard still takes each hedgehog out of
  // its chain and the grid.
  for (cHedgehogPushChain* chain : m_chains) delete chain;
  m_chains.clear();
  m_chainOf.clear();
  m_filing.clear();
  // Without buckets the contact search walks the chain list; the next chain filed with a valid
  // position creates them again.
  m_contactBuckets.clear();
  m_maxBackRadius = 0.0f;
  // The zones are reset but kept, so the crossroads need not be added again.
  for (auto& zone : m_crossroads) zone->reset();
  m_collisionObjects.clear();
  m_registrations.clear();
  m_registered.clear();
}

void cConstructionsManager::applyPause() {
  cGameState* state = cGameState::getInstance();
  if (!m_pushingSound || !state) return;
  if (state->m_paused && m_pushingSound->isPlaying() && !m_pushingSound->isPaused())
    m_pushingSound->pause();
  else if (!state->m_paused && m_pushingSound->isPaused())
    m_pushingSound->play();
}

void cConstructionsManager::stopPushingSound() {
  if (!m_pushingSound) return;
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
    sounds->killSound(m_pushingSound);
  // The pointer is dropped even when there is no sound manager to stop the sound.
  m_pushingSound = nullptr;
}

// Ownership passes to the manager, which deletes the construction in discard or at its own end. A
// hedgehog is also registered for collisions.
void cConstructionsManager::addConstruction(cEngineeringConstruction* construction) {
  if (!construction) return;
  m_constructions.push_back(construction);
  if (construction->getKind() & cEngineeringConstruction::kHedgehogBit)
    if (iCollisionObject* object = construction->getCollisionObject()) addCollisionObject(object);
}

void cConstructionsManager::removeConstruction(cEngineeringConstruction* construction) {
  if (construction) discard(construction);
}

void cConstructionsManager::discard(cEngineeringConstruction* construction) {
  // The engineer (living or dead, never a sold one) counts one construction fewer.
  cTowersManager* towers = getTowersManager();
  // The engineer is told while the construction is still alive, since the call receives its
  // pointer.
  if (auto* engineer = dynamic_cast<cEngineer*>(
          towers ? towers->findTowerById(construction->getEngineerId()) : nullptr))
    engineer->onConstructionRemoved(construction);
  m_constructions.remove(construction);
  // The collision object has to leave the lists, the zones and its chain before the delete, as
  // they hold bare pointers to it.
  if (construction->getKind() & cEngineeringConstruction::kHedgehogBit)
    if (iCollisionObject* object = construction->getCollisionObject())
      removeCollisionObject(object);
  delete construction;
}

void cConstructionsManager::addCollisionObject(iCollisionObject* object) {
  // An object registered twice would sit in two chains at once.
  if (!object || !m_registered.emplace(object, m_nextRegistration).second) return;
  m_collisionObjects.push_back(object);
  // Numbers and objects are two parallel lists, so an entry must be added to or removed from both
  // at the same index.
  m_registrations.push_back(m_nextRegistration++);
  appendChain(new cHedgehogPushChain(object));
}

void cConstructionsManager::indexChain(cHedgehogPushChain* chain) {
  // Existing entries are overwritten, which is how the objects of two merged chains come to point
  // to the new one.
  for (iCollisionObject* object : chain->getObjects()) m_chainOf[object] = chain;
}

void cConstructionsManager::removeCollisionObject(iCollisionObject* object) {
  if (!object) return;
  // The registrations ascend in the list's order: the object's place is
  // found by its number.
  if (const auto registered = m_registered.find(object); registered != m_registered.end()) {
    // With the numbers 3, 7 and 9, an object registered as 7 is found at index 1, and that index
    // is erased from both lists.
    const auto at =
        std::lower_bound(m_registrations.begin(), m_registrations.end(), registered->second);
    const auto index = at - m_registrations.begin();
    m_registrations.erase(at);
    m_collisionObjects.erase(m_collisionObjects.begin() + index);
    m_registered.erase(registered);
  }
  releaseCrossroad(object);
  if (cHedgehogPushChain* chain = findChain(object)) {
    chain->remove(object);
    fileContact(chain);  // its rearmost object is another one now
  }
  // The index entry goes last, because findChain above starts from it.
  m_chainOf.erase(object);
}

void cConstructionsManager::addChain(cHedgehogPushChain* chain) {
  if (chain) appendChain(chain);
}

void cConstructionsManager::appendChain(cHedgehogPushChain* chain) {
  m_chains.push_back(chain);
  indexChain(chain);
  // The order number only grows and chains join at the end of the list, so a lower number means an
  // earlier place. The filing entry must exist before fileContact, which ignores unknown chains.
  m_filing[chain].order = m_nextChainOrder++;
  fileContact(chain);
}

void cConstructionsManager::forgetChain(const cHedgehogPushChain* chain) {
  const auto filed = m_filing.find(chain);
  if (filed == m_filing.end()) return;
  unfileContact(chain, filed->second.bucket);
  m_filing.erase(filed);
}

// The last entry takes the freed place. This changes the order within the bucket, which is
// harmless because the search picks by order number.
void cConstructionsManager::unfileContact(const cHedgehogPushChain* chain, long bucket) {
  if (bucket < 0) return;
  auto& entries = m_contactBuckets[std::size_t(bucket)];
  const auto at = std::find_if(entries.begin(), entries.end(),
                               [chain](const sContactEntry& e) { return e.chain == chain; });
  if (at == entries.end()) return;
  *at = entries.back();
  entries.pop_back();
}

// Puts the chain in the bucket of its rearmost object. Calling it again without movement changes
// nothing. An empty chain, or one whose position is not finite, gets bucket -1 and is in no
// bucket.
void cConstructionsManager::fileContact(cHedgehogPushChain* chain) {
  const auto filed = m_filing.find(chain);
  if (filed == m_filing.end()) return;
  long bucket = -1;
  const Engine::cVector2* p = chain->backPosition();
  if (p && std::isfinite(p->x) && std::isfinite(p->y)) {
    bucket = long(contactBucket(contactCell(p->x, kContactCell), contactCell(p->y, kContactCell),
                                kContactBuckets));
    // The largest radius is not lowered when its object leaves; this may widen later searches but
    // cannot make them miss a contact.
    m_maxBackRadius = std::max(m_maxBackRadius, std::fabs(chain->back()->getRadius()));
  }
  sFiling& filing = filed->second;
  if (bucket == filing.bucket) return;
  unfileContact(chain, filing.bucket);
  if (bucket >= 0) {
    if (m_contactBuckets.empty()) m_contactBuckets.resize(kContactBuckets);
    m_contactBuckets[std::size_t(bucket)].push_back({filing.order, chain});
  }
  filing.bucket = bucket;
}

void cConstructionsManager::noteMoved(iCollisionObject* object) {
  cHedgehogPushChain* chain = findChain(object);
  // The grid knows a chain by its rear object alone, so the movement of the others needs no
  // refiling.
  if (chain && chain->back() == object) fileContact(chain);
}

void cConstructionsManager::refileContacts() {
  for (cHedgehogPushChain* chain : m_chains) fileContact(chain);
}

cHedgehogPushChain* cConstructionsManager::findChain(iCollisionObject* object) const {
  const auto filed = m_chainOf.find(object);
  if (filed == m_chainOf.end()) return nullptr;
  // The index is a shortcut and is checked against the chain itself; if it is out of date, the
  // list is walked.
  if (filed->second->contains(object)) return filed->second;
  // An object is in one chain at most: the first that holds it.
  for (cHedgehogPushChain* chain : m_chains)
    if (chain->contains(object)) return chain;
  return nullptr;
}

void cConstructionsManager::updatePushChain(iCollisionObject* object) {
  if (cHedgehogPushChain* chain = findChain(object)) chain->recompute();
}

iCollisionObject* cConstructionsManager::pusherOf(iCollisionObject* hedgehog) {
  cHedgehogPushChain* chain = findChain(hedgehog);
  return chain ? chain->objectBehind(hedgehog) : nullptr;
}

bool cConstructionsManager::processContacts(iCollisionObject* object,
                                            const Engine::cVector2& direction) {
  cHedgehogPushChain* own = findChain(object);
  // Refiled before the test below, because this object may be the rear of its chain without being
  // the front.
  if (own) fileContact(own);  // the object has just moved
  // Only the front object of a chain can run into something new; those behind it end here.
  if (!own || own->front() != object) return false;
  const Engine::cVector2* position = object->getPosition();
  // The exclusion leaves out hedgehogs that carry wire, so just plain wire can be run over.
  cEngineeringConstruction* wire =
      findConstructionAt(*position, object->getRadius(), cEngineeringConstruction::kBarbWireBit,
                         cEngineeringConstruction::kHedgehogBit);
  if (wire && wire->isUnderBridge() == object->isUnderBridge() &&
      object->getCollisionKind() == iCollisionObject::kVehicle) {
    auto* unit = dynamic_cast<cEnemyBase*>(object);
    // An object that is not an enemy unit takes the damage listed for unit id 0.
    wire->damageEnemy(object, wire->getDamageFor(unit ? unit->getUnitId() : 0));
    wire->destroy();
    removeConstruction(wire);
  }
  cHedgehogPushChain* chain = firstTouchedChain(object, direction, own);
  if (!chain) return false;
  // The new chain is appended at the end and its objects are indexed to it. True is returned for
  // such a merge; running over wire alone gives false.
  appendChain(new cHedgehogPushChain(*own, *chain));
  // The two emptied chains stay filed until the update deletes them; an
  // empty chain touches nothing.
  return true;
}

bool cConstructionsManager::touches(iCollisionObject* object, const Engine::cVector2& at,
                                    float radius, const Engine::cVector2& direction,
                                    const cHedgehogPushChain* own, cHedgehogPushChain* chain) {
  // The heading, the contact and then the bridge levels: the heading rules
  // out half the chains from their places alone, the contact nearly all the
  // rest.
  const Engine::cVector2* back = chain->backPosition();
  if (chain == own || !back) return false;
  const Engine::cVector2 d = *back - at;
  // The other rear must lie strictly ahead: heading along x, one at an x offset of -5 is passed
  // over. Written as a negated comparison, it also rejects values that are not numbers.
  if (!(direction.x * d.x + direction.y * d.y > 0.0f)) return false;
  iCollisionObject* e = chain->back();
  const float reach = radius + e->getRadius();
  // Radii of 20 and 15 touch below a distance of 35; at exactly 35 they do not.
  if (!(reach * reach > d.x * d.x + d.y * d.y)) return false;
  return object->isUnderBridge() == e->isUnderBridge() ||
         (nearBridgeEnd(object) && nearBridgeEnd(e));
}

cHedgehogPushChain* cConstructionsManager::firstTouchedChain(iCollisionObject* object,
                                                             const Engine::cVector2& direction,
                                                             const cHedgehogPushChain* own) {
  // The head's place and radius are read once for every column it is held
  // against.
  const Engine::cVector2 p = *object->getPosition();
  const float radius = object->getRadius();
  // Every contact lies within the two radii (a little more, for the
  // rounding of the squares compared); a search wider than a few cells, or
  // from no number, walks the list instead.
  const float r = (std::fabs(radius) + m_maxBackRadius) * 1.001f + 1.0f;
  const bool gridServes = !m_referenceScan && r < 8.0f * kContactCell && std::isfinite(p.x) &&
                          std::isfinite(p.y) && !m_contactBuckets.empty();
  // Both ways give the same answer, the earliest chain in the list that is touched.
  if (!gridServes) {
    for (cHedgehogPushChain* chain : m_chains)
      if (touches(object, p, radius, direction, own, chain)) return chain;
    return nullptr;
  }
  cHedgehogPushChain* first = nullptr;
  std::uint64_t firstOrder = UINT64_MAX;
  // A contact lies ahead along the heading, so within the half of the reach's
  // disc in front: its bounds reach back across only as far as the heading
  // leans sideways (a unit more, for the rounding).
  float left = r, right = r, down = r, up = r;
  const float heading = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (heading > 0.0f && std::isfinite(heading)) {
    // Heading straight along x with a reach of 51, the box goes back by 1 and forward and sideways
    // by 51. On a diagonal it goes back by about 37.
    const float acrossX = r * std::fabs(direction.y) / heading + 1.0f;
    const float acrossY = r * std::fabs(direction.x) / heading + 1.0f;
    if (direction.x > 0.0f) left = std::min(left, acrossX);
    if (direction.x < 0.0f) right = std::min(right, acrossX);
    if (direction.y > 0.0f) down = std::min(down, acrossY);
    if (direction.y < 0.0f) up = std::min(up, acrossY);
  }
  const long x0 = contactCell(p.x - left, kContactCell);
  const long x1 = contactCell(p.x + right, kContactCell);
  const long y0 = contactCell(p.y - down, kContactCell);
  const long y1 = contactCell(p.y + up, kContactCell);
  for (long cy = y0; cy <= y1; ++cy)
    for (long cx = x0; cx <= x1; ++cx)
      for (const sContactEntry& entry : m_contactBuckets[contactBucket(cx, cy, kContactBuckets)])
        if (entry.order < firstOrder && touches(object, p, radius, direction, own, entry.chain)) {
          firstOrder = entry.order;
          first = entry.chain;
        }
  return first;
}

void cConstructionsManager::setPushed(bool pushed) {
  // An end of pushing without a matching start is ignored; otherwise the unsigned count would wrap
  // to a huge number and the sound would never stop.
  if (m_pushedCount == 0 && !pushed) return;
  // Adding unsigned(-1) wraps around and so lowers the count by one.
  m_pushedCount += pushed ? 1u : unsigned(-1);
  if (m_pushedCount > 0 && !m_pushingSound)
    if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
      m_pushingSound = sounds->play(kPushingSound, true);
}

void cConstructionsManager::clearCrossroads() { m_crossroads.clear(); }

cCrossroadZone* cConstructionsManager::addCrossroad(const Engine::cVector2& centre, float radius,
                                                    const std::vector<cPath*>& paths) {
  // Ids run from 1 and come from the list's size. They stay unique because zones are removed all
  // together, never singly.
  const int id = static_cast<int>(m_crossroads.size()) + 1;
  m_crossroads.push_back(std::make_unique<cCrossroadZone>(id, centre.x, centre.y, radius, paths));
  // The zone stays owned by the manager. Its address survives later additions but not
  // clearCrossroads.
  return m_crossroads.back().get();
}

// The loop does not stop at the first refusal, so each zone's checkEnter runs for the object.
bool cConstructionsManager::checkCrossroads(iCollisionObject* object) {
  bool allowed = true;
  for (auto& zone : m_crossroads)
    if (!zone->checkEnter(object)) allowed = false;
  return allowed;
}

void cConstructionsManager::releaseCrossroad(iCollisionObject* object) {
  const int id = object->getCrossroadId();
  for (auto& zone : m_crossroads)
    if (zone->getId() == id) zone->release(object);
}

cEngineeringConstruction* cConstructionsManager::findConstructionAt(const Engine::cVector2& point,
                                                                    float radius, int includeKinds,
                                                                    int excludeKinds) {
  // The first match in the order of adding wins, which need not be the nearest. A kind needs one
  // of the included bits and none of the excluded ones.
  for (cEngineeringConstruction* construction : m_constructions) {
    const int kind = construction->getKind();
    if (!(kind & includeKinds) || (kind & excludeKinds)) continue;
    if (construction->containsPoint(point.x, point.y, radius)) return construction;
  }
  return nullptr;
}

void cConstructionsManager::collectCollisionObjectsInRange(const Engine::cVector2& point,
                                                           float range,
                                                           std::vector<iCollisionObject*>& out,
                                                           bool firstOnly, iCollisionObject* skip) {
  // Matches are appended in the order of registration, and what out already holds is kept. With
  // firstOnly that gives the earliest registered object in reach, not the closest.
  for (iCollisionObject* object : m_collisionObjects) {
    if (object == skip) continue;
    const Engine::cVector2* p = object->getPosition();
    if (!p) continue;
    const float reach = object->getRadius() + range;
    const float dx = p->x - point.x;
    const float dy = p->y - point.y;
    if (dx * dx + dy * dy > reach * reach) continue;  // touching counts
    out.push_back(object);
    if (firstOnly) return;
  }
}
