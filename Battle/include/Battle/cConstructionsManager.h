// cConstructionsManager: the battle's engineering constructions (hedgehogs,
// barbed wire) and what they share with the level: the crossroad zones of the
// mission, the stop point where the engineer throws his obstacles, and the
// collision objects (vehicles, hedgehogs) that push one another on the paths.
//
// One exists per loaded world (getConstructionsManager, null outside a
// battle). Zones are owned here; collision objects are registered by their
// owners and must unregister before they go.
#pragma once

#include <memory>
#include <vector>

#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"

class cCrossroadZone;
class cEngineeringConstruction;
class cPath;
class iCollisionObject;

class cConstructionsManager : public Engine::cSingleton<cConstructionsManager> {
 public:
  cConstructionsManager();
  ~cConstructionsManager();

  // Crossroad zones, numbered 1, 2, ... in the order they are added.
  void clearCrossroads();
  cCrossroadZone* addCrossroad(const Engine::cVector2& centre, float radius,
                               const std::vector<cPath*>& paths);
  const std::vector<std::unique_ptr<cCrossroadZone>>& getCrossroads() const { return m_crossroads; }
  // Where the engineer's obstacles go: a sample of the path nearest to the
  // tower places, set by the mission load.
  void setStopPoint(const Engine::cVector2& point) { m_stopPoint = point; }
  const Engine::cVector2& getStopPoint() const { return m_stopPoint; }

  // The first construction whose area holds the point within the radius;
  // null when none. No construction exists yet in this build.
  cEngineeringConstruction* findConstructionAt(const Engine::cVector2& point, float radius);
  // Appends the registered collision objects whose radius plus `range`
  // reaches the point; only the first one found with `firstOnly`.
  void collectCollisionObjectsInRange(const Engine::cVector2& point, float range,
                                      std::vector<iCollisionObject*>& out, bool firstOnly);
  void registerCollisionObject(iCollisionObject* object);
  void unregisterCollisionObject(iCollisionObject* object);

  // A mission starts, restarts or ends: every zone is empty again.
  void reset();

 private:
  std::vector<std::unique_ptr<cCrossroadZone>> m_crossroads;
  std::vector<iCollisionObject*> m_collisionObjects;  // not owned
  Engine::cVector2 m_stopPoint;
};

inline cConstructionsManager* getConstructionsManager() {
  return cConstructionsManager::getInstance();
}
