#include "Battle/cConstructionsManager.h"

#include <algorithm>

#include "Battle/cCrossroadZone.h"
#include "Battle/iCollisionObject.h"

cConstructionsManager::cConstructionsManager() = default;
cConstructionsManager::~cConstructionsManager() = default;

void cConstructionsManager::clearCrossroads() { m_crossroads.clear(); }

cCrossroadZone* cConstructionsManager::addCrossroad(const Engine::cVector2& centre, float radius,
                                                    const std::vector<cPath*>& paths) {
  const int id = static_cast<int>(m_crossroads.size()) + 1;
  m_crossroads.push_back(std::make_unique<cCrossroadZone>(id, centre.x, centre.y, radius, paths));
  return m_crossroads.back().get();
}

cEngineeringConstruction* cConstructionsManager::findConstructionAt(const Engine::cVector2&,
                                                                    float) {
  return nullptr;
}

void cConstructionsManager::collectCollisionObjectsInRange(const Engine::cVector2& point,
                                                           float range,
                                                           std::vector<iCollisionObject*>& out,
                                                           bool firstOnly) {
  // A snapshot: an object may unregister while the caller walks the result.
  const std::vector<iCollisionObject*> objects = m_collisionObjects;
  for (iCollisionObject* object : objects) {
    const Engine::cVector2* p = object->getPosition();
    if (!p) continue;
    const float reach = object->getRadius() + range;
    const float dx = p->x - point.x;
    const float dy = p->y - point.y;
    if (dx * dx + dy * dy > reach * reach) continue;
    out.push_back(object);
    if (firstOnly) return;
  }
}

void cConstructionsManager::registerCollisionObject(iCollisionObject* object) {
  if (object && std::find(m_collisionObjects.begin(), m_collisionObjects.end(), object) ==
                    m_collisionObjects.end())
    m_collisionObjects.push_back(object);
}

void cConstructionsManager::unregisterCollisionObject(iCollisionObject* object) {
  m_collisionObjects.erase(
      std::remove(m_collisionObjects.begin(), m_collisionObjects.end(), object),
      m_collisionObjects.end());
}

void cConstructionsManager::reset() {
  for (auto& zone : m_crossroads) zone->reset();
}
