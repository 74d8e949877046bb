/*
 * Lets one stream of traffic at a time through a circular crossroad. The constructor walks the
 * given paths and their satellites, keeps those that cut the circle, and puts paths entering at
 * nearly the same spot into one group. checkEnter() then admits an object when the circle is free
 * or held by its own group, marks it with the zone's id, and counts it out once it has left.
 */
#include "Battle/cCrossroadZone.h"

#include <algorithm>

#include "Battle/iCollisionObject.h"
#include "Gfx/path/cPath.h"

namespace {

float squaredDistance(const Engine::cVector2& a, const Engine::cVector2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

cCrossroadZone::cCrossroadZone(int id, float centreX, float centreY, float radius,
                               const std::vector<cPath*>& paths)
    : m_id(id), m_centre(centreX, centreY), m_radius(radius) {
  for (const cPath* path : paths) {
    if (!path) continue;
    recordPath(path);
    for (const cPath* satellite : path->getSatellites()) recordPath(satellite);
  }
}

void cCrossroadZone::recordPath(const cPath* path) {
  if (findRecord(path)) return;
  const float limit = m_radius * m_radius;
  sPathRecord record;
  record.path = path;
  // Stays true once a sample has fallen inside, so a path that leaves and comes back gets a single
  // span, from its first inside sample to its last.
  bool inside = false;
  for (unsigned i = 0; i < path->getSampleCount(); ++i) {
    Engine::cVector2 p;
    path->getSample(i, &p);
    if (squaredDistance(p, m_centre) >= limit) continue;
    if (!inside) record.enterSample = i;
    inside = true;
    record.exitSample = i;
  }
  if (!inside) return;
  Engine::cVector2 entry;
  path->getSample(record.enterSample, &entry);
  record.group = -1;
  for (const sPathRecord& other : m_records) {
    Engine::cVector2 otherEntry;
    other.path->getSample(other.enterSample, &otherEntry);
    if (squaredDistance(entry, otherEntry) < kGroupDistance * kGroupDistance) {
      record.group = other.group;
      break;
    }
  }
  if (record.group < 0) {
    // One past the highest group so far: with groups 0 and 1 in use, the new path gets 2.
    int next = 0;
    for (const sPathRecord& other : m_records) next = std::max(next, other.group + 1);
    record.group = next;
  }
  m_records.push_back(record);
}

const cCrossroadZone::sPathRecord* cCrossroadZone::findRecord(const cPath* path) const {
  for (const sPathRecord& record : m_records)
    if (record.path == path) return &record;
  return nullptr;
}

// False refuses entry and changes nothing, so the object can ask again. An object on an unrecorded
// path, or held by another zone, passes freely. Id 0 on an object stands for no zone, so m_id must
// not be 0.
bool cCrossroadZone::checkEnter(iCollisionObject* object) {
  const sPathRecord* record = findRecord(object->getPath());
  if (!record) return true;
  const Engine::cVector2* position = object->getPosition();
  const float reach = object->getRadius() + m_radius;
  const bool inside = position && squaredDistance(*position, m_centre) < reach * reach;
  const int held = object->getCrossroadId();
  if (held == m_id) {
    if (!inside) release(object);
    return true;
  }
  if (held != 0 || !inside) return true;
  if (m_holders > 0 && m_group != record->group) return false;
  ++m_holders;
  m_group = record->group;
  object->setCrossroadId(m_id);
  return true;
}

void cCrossroadZone::release(iCollisionObject* object) {
  if (m_holders > 0) --m_holders;
  object->setCrossroadId(0);
}
