// cInterceptorsManager: every interceptor of the battle, filed under the id
// of its control tower (towers in id order, each tower's interceptors in the
// order they were filed: as made, and after an upgrade the added ones before
// the moved ones). It reads the current world's definitions from
// "game/interceptors.xml" once, when it is made; a world without an entry,
// or a tower type without a definition, gets no interceptors.
//
// It creates interceptors for the control towers, hands them enemy aircraft
// and takes the aircraft back, steps and draws them, deletes the finished
// ones and orders replacements for those whose tower still stands, moves
// them to a new tower on upgrade, deletes them when their tower is sold and
// shoots them down when it is destroyed. One exists per battle
// (getInterceptorsManager, null outside a battle); it owns the interceptors.
#pragma once

#include <map>
#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"

class cAircraftBase;
class cNode;
class cSaveReader;
class cInterceptor;
class iTarget;
namespace Engine {
class cXML;
class iFile;
class iXML;
}  // namespace Engine

// A control tower as its interceptors see it. A tower is named by its tower
// id, never by address.
struct sControlTowerInfo {
  Engine::cVector2 position;  // the tower's target position
  unsigned level = 0;
  cNode* node = nullptr;  // upgrade-tree node: "tower_name", "planes"
  // Temporary towers and towers being restored make no interceptors.
  bool noInterceptors = false;
  // In the towers manager's dead list: its crashed interceptors are not replaced.
  bool dead = false;
};

class cInterceptorsManager : public Engine::cSingleton<cInterceptorsManager> {
 public:
  using Map = std::multimap<int, cInterceptor*>;
  static constexpr const char* kFile = "game/interceptors.xml";

  cInterceptorsManager();
  virtual ~cInterceptorsManager();

  // Null for a tower that is unknown, has no node, makes no interceptors
  // (being restored, temporary) or whose type has no definition.
  cInterceptor* createInterceptor(int towerId, const bool& delayedLaunch);
  bool hasIdleInterceptor(int towerId) const;
  cInterceptor* findInterceptorOnTarget(int towerId, iTarget* aircraft) const;
  // Assigns the aircraft to the first free interceptor (release false) or
  // lets every interceptor on it go (release true).
  void setTarget(int towerId, cAircraftBase* aircraft, const bool& release);
  // The tower's interceptors attacking the aircraft (matched by its id: it
  // may be in its destructor) let go of it and fly back.
  void releaseInterceptors(int towerId, iTarget* aircraft);
  // The tower is destroyed: its interceptors fall.
  void detachTowerInterceptors(int towerId);
  // The tower is sold or removed: its interceptors are deleted at once.
  void removeTowerInterceptors(int towerId);
  // Copies of the tower's entries; the interceptors stay owned here.
  Map collectTowerInterceptors(int towerId) const;
  // The old tower's interceptors go on as the new tower's, and the new
  // tower's level gets the interceptors it is missing; those are filed
  // first, the moved ones after them.
  void rebuildTowerInterceptors(int oldTowerId, int newTowerId);
  // One saved record of the tower: a new interceptor restores it; the
  // record is read through even when none can be made, so the stream stays
  // in step. Null when none was made.
  cInterceptor* restoreInterceptor(int towerId, Engine::iFile* file);

  // Checks one saved record without applying it.
  static bool checkRecord(cSaveReader& reader);

  // The towers manager's tower of that id (living or dead); false when there
  // is none (a tower that is gone: its interceptors carry on as towerless
  // ones).
  static bool findControlTower(int towerId, sControlTowerInfo* out);
  // A tower bullet owned by the tower, so that its damage counts as the
  // tower's experience; none when the tower or the bullets manager is gone.
  static void createTowerBullet(const std::string& bullet, const Engine::cVector2& muzzle,
                                const Engine::cVector2& aimPoint, int towerId, iTarget* target);

  void update(float dt);
  void draw();
  void clear();

  const Map& getInterceptors() const { return m_interceptors; }
  Engine::iXML* getWorldNode() const { return m_worldNode; }

 private:
  Engine::iXML* findDefinition(int towerId, bool* noInterceptors) const;
  cInterceptor* file(int towerId, cInterceptor* interceptor);

  Engine::cResourceHandle<Engine::cXML> m_document;
  Engine::iXML* m_worldNode = nullptr;  // within m_document
  Map m_interceptors;                   // owned
  int m_nextTargetId = 1;
};

inline cInterceptorsManager* getInterceptorsManager() {
  return cInterceptorsManager::getInstance();
}
