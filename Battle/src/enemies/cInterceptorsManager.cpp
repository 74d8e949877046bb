/*
 * Owns the interceptors of all control towers, filed by tower id with several planes under one id.
 * Towers are looked up by id on each use, and a plane's definition comes from the current world's
 * node in the XML document. Orders such as approach, return or fall are given by setting
 * m_nextState, and update() deletes the planes that report they are finished and launches
 * replacements. Targets are matched by target id, where a negative id means no target.
 */
#include "Battle/enemies/cInterceptorsManager.h"

#include <string>
#include <vector>

#include "Battle/cSaveReader.h"
#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptor.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Battle/towers/cBulletBase.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cControlTower.h"
#include "Battle/towers/cTowersManager.h"

namespace {
bool describeTower(int towerId, sControlTowerInfo* out) {
  return towerId >= 0 && cInterceptorsManager::findControlTower(towerId, out);
}
}  // namespace

cInterceptorsManager::cInterceptorsManager() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  // The document has to be in place before the next line searches it, and m_worldNode is used for
  // every later definition lookup.
  if (resources) m_document.adopt(resources->getXML(kFile));
  m_worldNode = findCurrentWorldNode(m_document.get());
}

cInterceptorsManager::~cInterceptorsManager() {
  clear();
}

// Walks one saved interceptor without building it and fails at the first value that is out of
// range or cut short. The order and sizes must match what cInterceptor reads and writes. Each flag
// announces an optional block: with all three clear the fixed skips add up to 24 + 12 + 8 + 4 = 48
// bytes, and with all three set four tweens are skipped as well.
bool cInterceptorsManager::checkRecord(cSaveReader& reader) {
  std::int32_t state = 0, next = 0;
  bool present = false;
  if (!reader.readIntIn(state, 0, cInterceptor::kFall) ||
      !reader.readIntIn(next, 0, cInterceptor::kFall) || !reader.readBool(present))
    return false;
  if (present && !reader.skip(cInterceptor::kTweenSize)) return false;
  bool finished = false, glide = false, scale = false;
  if (!reader.skip(24) || !reader.readBool(finished) || !reader.skip(12) || !reader.readBool(glide))
    return false;
  if (glide && !reader.skip(2 * cInterceptor::kTweenSize)) return false;
  if (!reader.skip(8) || !reader.readBool(scale)) return false;
  if (scale && !reader.skip(cInterceptor::kTweenSize)) return false;
  return reader.skip(4);
}

bool cInterceptorsManager::findControlTower(int towerId, sControlTowerInfo* out) {
  cTowersManager* manager = cTowersManager::getInstance();
  cTowerBase* tower = manager ? manager->findTowerById(towerId) : nullptr;
  if (!tower) return false;
  if (out) {
    out->position = tower->getPosition();
    out->level = tower->getLevel();
    out->node = tower->getNode();
    auto* control = dynamic_cast<cControlTower*>(tower);
    // A tower of another kind is reported as having no interceptors, which makes createInterceptor
    // refuse it.
    out->noInterceptors = control ? control->hasNoInterceptors() : true;
    out->dead = manager->isDeadTower(tower);
  }
  return true;
}

void cInterceptorsManager::createTowerBullet(const std::string& name,
                                             const Engine::cVector2& muzzle,
                                             const Engine::cVector2& aim, int towerId,
                                             iTarget* target) {
  cTowersManager* manager = cTowersManager::getInstance();
  cBulletsManager* bullets = cBulletsManager::getInstance();
  cTowerBase* tower = manager ? manager->findTowerById(towerId) : nullptr;
  // The tower may be gone by the time its plane fires; then no bullet is made.
  if (!tower || !bullets) return;
  if (cBulletBase* bullet =
          bullets->createBullet(name, muzzle, aim, tower->getNode(), tower->getLevel(), target))
    bullet->setOwner(tower);
}

void cInterceptorsManager::releaseInterceptors(int towerId, iTarget* aircraft) {
  // Called from the aircraft's destructor: it is no longer listed, so it is
  // matched by its id only.
  const int id = aircraft ? aircraft->getTargetId() : -1;
  // Planes without a target also report a negative id, so going on with -1 would send idle ones
  // home.
  if (id < 0) return;
  auto range = m_interceptors.equal_range(towerId);
  for (auto it = range.first; it != range.second; ++it) {
    cInterceptor* interceptor = it->second;
    if (interceptor->getTargetAircraftId() != id) continue;
    interceptor->setTarget(nullptr);
    // A falling plane loses its target but keeps falling.
    if (interceptor->m_state != cInterceptor::kFall)
      interceptor->m_nextState = cInterceptor::kReturn;
  }
}

// Goes from tower id to tower node to tower name, then takes the child of that name in the world
// node. Any missing link gives nullptr, yet noInterceptors may already have been written by then.
Engine::iXML* cInterceptorsManager::findDefinition(int towerId, bool* noInterceptors) const {
  sControlTowerInfo info;
  if (!describeTower(towerId, &info) || !info.node) return nullptr;
  if (noInterceptors) *noInterceptors = info.noInterceptors;
  Engine::iXML* definition = nullptr;
  if (!m_worldNode || !m_worldNode->getChild(info.node->getTowerName(), definition)) return nullptr;
  return definition;
}

// Hands out the next target id and takes ownership. A plane filed later comes after those already
// under the same tower.
cInterceptor* cInterceptorsManager::file(int towerId, cInterceptor* interceptor) {
  interceptor->setTargetId(m_nextTargetId++);
  m_interceptors.emplace(towerId, interceptor);
  return interceptor;
}

cInterceptor* cInterceptorsManager::createInterceptor(int towerId, const bool& delayedLaunch) {
  bool noInterceptors = false;
  Engine::iXML* definition = findDefinition(towerId, &noInterceptors);
  if (!definition || noInterceptors) return nullptr;
  cInterceptor* interceptor = file(towerId, new cInterceptor(definition, towerId, delayedLaunch));
  interceptor->m_nextState = cInterceptor::kLaunch;
  return interceptor;
}

cInterceptor* cInterceptorsManager::restoreInterceptor(int towerId, Engine::iFile* stream) {
  Engine::iXML* definition = findDefinition(towerId, nullptr);
  if (!definition) {
    // The record still has to be read from the stream, or the next one would start at the wrong
    // place. A throwaway plane without tower or definition consumes it.
    cInterceptor discarded(nullptr, -1, false);
    discarded.restore(stream);
    return nullptr;
  }
  // A tower being restored refuses createInterceptor; its saved records
  // come back here, whatever that flag says.
  cInterceptor* interceptor = file(towerId, new cInterceptor(definition, towerId, false));
  interceptor->restore(stream);
  return interceptor;
}

bool cInterceptorsManager::hasIdleInterceptor(int towerId) const {
  auto range = m_interceptors.equal_range(towerId);
  for (auto it = range.first; it != range.second; ++it) {
    cInterceptor* interceptor = it->second;
    // A plane waiting out a delayed launch does not count as idle until its delay has run down to
    // zero.
    if (interceptor->getTargetAircraftId() < 0 &&
        (interceptor->getLaunchDelay() <= 0.0f || !interceptor->m_delayedLaunch))
      return true;
  }
  return false;
}

cInterceptor* cInterceptorsManager::findInterceptorOnTarget(int towerId, iTarget* aircraft) const {
  if (towerId < 0 || !aircraft) return nullptr;
  const int id = aircraft->getTargetId();
  auto range = m_interceptors.equal_range(towerId);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->getTargetAircraftId() == id && id >= 0) return it->second;
  return nullptr;
}

// Assigns the aircraft to one plane of the tower, or with release set takes it away from every
// plane that has it. The enemy manager's record of who aims at the aircraft is changed together
// with the plane's target, so the two agree.
void cInterceptorsManager::setTarget(int towerId, cAircraftBase* aircraft, const bool& release) {
  cEnemyManager* enemies = getEnemyManager();
  if (!aircraft || !enemies || aircraft->getKind() != cEnemyBase::kAircraft) return;
  auto range = m_interceptors.equal_range(towerId);
  if (!release) {
    // An aircraft already aimed at is left alone, which keeps a second plane from being sent after
    // it.
    if (!aircraft->isNotAimedAt()) return;
    for (auto it = range.first; it != range.second; ++it) {
      cInterceptor* interceptor = it->second;
      if (interceptor->getTargetAircraftId() >= 0 || interceptor->m_state == cInterceptor::kFall)
        continue;
      interceptor->m_nextState = cInterceptor::kApproach;
      interceptor->setTarget(aircraft);
      enemies->setAircraftAimedBy(aircraft, towerId, false);
      return;
    }
    return;
  }
  for (auto it = range.first; it != range.second; ++it) {
    cInterceptor* interceptor = it->second;
    if (interceptor->getTargetAircraftId() != aircraft->getTargetId()) continue;
    interceptor->setTarget(nullptr);
    if (interceptor->m_state != cInterceptor::kFall)
      interceptor->m_nextState = cInterceptor::kReturn;
    enemies->setAircraftAimedBy(aircraft, -1, false);
  }
}

// The planes stay filed here and fall; update() deletes each one once it has finished.
void cInterceptorsManager::detachTowerInterceptors(int towerId) {
  auto range = m_interceptors.equal_range(towerId);
  for (auto it = range.first; it != range.second; ++it) {
    it->second->setHealth(0.0f);
    it->second->m_nextState = cInterceptor::kFall;
  }
}

void cInterceptorsManager::removeTowerInterceptors(int towerId) {
  auto range = m_interceptors.equal_range(towerId);
  // The pointers are owned here, so they are deleted before erase drops the entries.
  for (auto it = range.first; it != range.second; ++it) delete it->second;
  m_interceptors.erase(towerId);
}

// The copy shares the pointers and owns nothing. They go stale once update(), a rebuild or a
// removal deletes the planes.
cInterceptorsManager::Map cInterceptorsManager::collectTowerInterceptors(int towerId) const {
  Map copy;
  auto range = m_interceptors.equal_range(towerId);
  copy.insert(range.first, range.second);
  return copy;
}

void cInterceptorsManager::rebuildTowerInterceptors(int oldTowerId, int newTowerId) {
  if (oldTowerId < 0 || newTowerId < 0) return;
  bool noInterceptors = false;
  Engine::iXML* definition = findDefinition(newTowerId, &noInterceptors);
  // Leaving before anything is touched keeps the old planes filed under the old id.
  if (!definition || noInterceptors) return;
  sControlTowerInfo info;
  describeTower(newTowerId, &info);
  std::vector<cInterceptor*> moved;
  auto range = m_interceptors.equal_range(oldTowerId);
  for (auto it = range.first; it != range.second; ++it) {
    cInterceptor* old = it->second;
    auto* fresh = new cInterceptor(definition, newTowerId, old->m_delayedLaunch);
    fresh->copyStateFrom(old);
    old->setTarget(nullptr);  // the aircraft stays with the new one
    delete old;
    moved.push_back(fresh);
  }
  // Erased before the new planes are filed, so the rebuild also works when both ids are the same.
  m_interceptors.erase(oldTowerId);
  // The planes a higher level adds are filed first, the moved ones after
  // them: dispatch, lookups, updates and drawing take them in that order.
  const unsigned wanted = info.node->getPlanes(info.level % 3);
  // With 2 planes moved and 4 wanted, n runs over 2 and 3: the first extra plane launches without
  // delay, the second with it. If enough were moved, none is added.
  for (unsigned n = unsigned(moved.size()); n < wanted; ++n)
    createInterceptor(newTowerId, n != moved.size());
  for (cInterceptor* interceptor : moved) file(newTowerId, interceptor);
}

void cInterceptorsManager::update(float dt) {
  // Replacements wait until the loop ends; filed at once, they would land further along the same
  // tower's range and be updated in this very step.
  std::vector<int> replacements;
  for (auto it = m_interceptors.begin(); it != m_interceptors.end();) {
    cInterceptor* interceptor = it->second;
    if (!interceptor->update(dt)) {
      ++it;
      continue;
    }
    sControlTowerInfo info;
    // A plane is replaced only while its tower still stands.
    if (describeTower(it->first, &info) && !info.dead) replacements.push_back(it->first);
    delete interceptor;
    it = m_interceptors.erase(it);
  }
  for (int towerId : replacements) createInterceptor(towerId, true);
}

void cInterceptorsManager::draw() {
  for (auto& entry : m_interceptors) entry.second->draw();
}

void cInterceptorsManager::clear() {
  for (auto& entry : m_interceptors) delete entry.second;
  m_interceptors.clear();
}
