// cHedgehogPushChain: a column of collision objects on the paths, in path
// order, that moves as one. Vehicles at the back push the hedgehogs ahead;
// the column's speed is ld x (sum of pressures) / (lt x sum of resistances),
// ld and lt being the living distance and time of the pressed hedgehog (the
// one right in front of the foremost vehicle), never faster than the slowest
// vehicle; the pressed hedgehog wears out over ld samples.
//
// The chain holds its objects without owning them. The constructions manager
// owns the chains and deletes empty ones in its update.
#pragma once

#include <deque>

class iCollisionObject;
namespace Engine {
struct cVector2;
}

class cHedgehogPushChain {
 public:
  // A chain of one object.
  explicit cHedgehogPushChain(iCollisionObject* object);
  // The front chain's objects ahead of the rear chain's; both are left empty.
  cHedgehogPushChain(cHedgehogPushChain& rear, cHedgehogPushChain& front);

  bool contains(iCollisionObject* object) const;
  // The next object towards the back; null for the rearmost or a stranger.
  iCollisionObject* objectBehind(iCollisionObject* object) const;
  void recompute();
  // Takes the object and everything behind it out; each of those behind goes
  // on in a chain of its own, handed to the constructions manager.
  void remove(iCollisionObject* object);
  void drawDebug() const {}

  bool empty() const { return m_objects.empty(); }
  iCollisionObject* front() const { return m_objects.empty() ? nullptr : m_objects.front(); }
  iCollisionObject* back() const { return m_back; }
  // Where the rearmost object stands (its own, live, place); null when empty.
  const Engine::cVector2* backPosition() const { return m_backPosition; }
  const std::deque<iCollisionObject*>& getObjects() const { return m_objects; }

 private:
  std::deque<iCollisionObject*> m_objects;  // front: foremost in the direction of travel
  // The rearmost object and its place, kept with every change of the column:
  // the heads of all columns look for it each step.
  iCollisionObject* m_back = nullptr;
  const Engine::cVector2* m_backPosition = nullptr;
  void noteBack();
};
