// The push model. recompute() walks the column from the back: hedgehogs add
// their resistance and stop, each is moved onto the path of the object behind
// it, vehicles add their pressure and bound the speed; the last hedgehog seen
// after the foremost vehicle is the pressed one. A column that holds an object
// that cannot move stands, and its pressed hedgehog stops wearing unless a
// hedgehog of the column touches the stop point.
#include "Battle/cHedgehogPushChain.h"

#include <algorithm>
#include <cmath>

#include "Battle/cConstructionsManager.h"
#include "Battle/cHedgehog.h"
#include "Battle/iCollisionObject.h"

namespace {
cHedgehog* asHedgehog(iCollisionObject* object) {
  return object->getCollisionKind() == iCollisionObject::kHedgehog
             ? dynamic_cast<cHedgehog*>(object)
             : nullptr;
}
}  // namespace

cHedgehogPushChain::cHedgehogPushChain(iCollisionObject* object) {
  if (object) m_objects.push_back(object);
  noteBack();
  recompute();
}

cHedgehogPushChain::cHedgehogPushChain(cHedgehogPushChain& rear, cHedgehogPushChain& front) {
  m_objects = front.m_objects;
  m_objects.insert(m_objects.end(), rear.m_objects.begin(), rear.m_objects.end());
  front.m_objects.clear();
  rear.m_objects.clear();
  noteBack();
  front.noteBack();
  rear.noteBack();
  recompute();
}

void cHedgehogPushChain::noteBack() {
  m_back = m_objects.empty() ? nullptr : m_objects.back();
  m_backPosition = m_back ? m_back->getPosition() : nullptr;
}

bool cHedgehogPushChain::contains(iCollisionObject* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

iCollisionObject* cHedgehogPushChain::objectBehind(iCollisionObject* object) const {
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  if (it == m_objects.end() || ++it == m_objects.end()) return nullptr;
  return *it;
}

void cHedgehogPushChain::recompute() {
  if (m_objects.empty()) return;
  if (m_objects.size() == 1) {
    iCollisionObject* only = m_objects.front();
    if (cHedgehog* hedgehog = asHedgehog(only)) hedgehog->setWearRate(0.0f);
    only->setSpeed(only->getBaseSpeed());
    return;
  }
  float sumPressure = 0.0f, sumResist = 0.0f, minSpeed = 1e11f;
  bool canMove = true, touch = false;
  cPath* lastPath = nullptr;
  cHedgehog* first = nullptr;
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
    iCollisionObject* object = *it;
    if (cHedgehog* hedgehog = asHedgehog(object)) {
      sumResist += hedgehog->getResistance();
      hedgehog->setWearRate(0.0f);
      hedgehog->setSpeed(0.0f);
      hedgehog->moveToPath(lastPath);
      touch = touch || hedgehog->touchesStopPoint();
      if (!first) first = hedgehog;
    } else {
      sumPressure += object->getPressure();
      minSpeed = std::min(minSpeed, object->getBaseSpeed());
      first = nullptr;
    }
    canMove = canMove && object->canMove();
    lastPath = object->getPath();
  }
  float speed = minSpeed;
  bool done = false;
  if (first) {
    const float ld = float(first->getLivingDistance());
    const float lt = first->getLivingTime();
    // Hedgehogs that do not resist at all are pushed at the vehicles' own
    // speed (and not at all without a vehicle).
    if (sumResist > 0.0f)
      speed = ld * sumPressure / (lt * sumResist);
    else
      speed = sumPressure > 0.0f ? minSpeed : 0.0f;
    if (!canMove && !touch) {
      first->setWearRate(0.0f);
      speed = 0.0f;
      done = true;
    } else {
      first->setWearRate(first->getMaxHealth() * speed / ld);
    }
  }
  if (!done) {
    if (!canMove)
      speed = 0.0f;
    else if (speed > minSpeed)
      speed = minSpeed;
    if (std::isnan(speed)) speed = 0.0f;
  }
  for (iCollisionObject* object : m_objects) object->setSpeed(speed);
}

void cHedgehogPushChain::remove(iCollisionObject* object) {
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  if (it == m_objects.end()) return;
  cConstructionsManager* manager = getConstructionsManager();
  for (auto behind = it + 1; behind != m_objects.end(); ++behind) {
    auto* single = new cHedgehogPushChain(*behind);
    if (manager)
      manager->addChain(single);
    else
      delete single;
  }
  m_objects.erase(it, m_objects.end());
  noteBack();
  recompute();
}
