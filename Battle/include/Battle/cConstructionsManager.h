// cConstructionsManager: the battle's engineering constructions (hedgehogs,
// barbed wire) and what they share with the level: the crossroad zones of the
// mission, the stop point no hedgehog is pushed onto, and the collision
// objects (vehicles, hedgehogs) with the push chains that group them.
//
// One exists per loaded world (getConstructionsManager, null outside a
// battle). Constructions, chains and zones are owned here; vehicles are
// registered by the enemy manager and must unregister before they go.
//
// A destroyed construction stays listed (and found by the area queries)
// until the next update, which tells its engineer, removes it and deletes it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"

class cCrossroadZone;
class cEngineeringConstruction;
class cHedgehog;
class cHealthBar;
class cHedgehogPushChain;
class cPath;
class iCollisionObject;
namespace Engine {
class cSound;
}

class cConstructionsManager : public Engine::cSingleton<cConstructionsManager> {
 public:
  // Every kind, for findConstructionAt's include mask.
  static constexpr int kAllKinds = -1;
  // The looping sound while any hedgehog is pushed.
  static constexpr const char* kPushingSound = "unit_hedgehog_putting";
  // Health bars of hedgehogs are drawn this far above their position.
  static constexpr float kHealthBarLift = 30.0f;

  cConstructionsManager();
  ~cConstructionsManager();

  void update(float dt);
  // The constructions standing off the bridges (true) or on them (false).
  void draw(bool underBridges);
  // A mission starts, restarts or ends: every construction goes (its engineer
  // is told), the chains go, the zones forget their holders.
  void reset();
  // The pushing sound follows the game state's pause flag.
  void applyPause();

  // Takes ownership; a hedgehog also joins the collision objects.
  void addConstruction(cEngineeringConstruction* construction);
  // Deletes it at once (destroy it first for its sound and effect).
  void removeConstruction(cEngineeringConstruction* construction);
  const std::list<cEngineeringConstruction*>& getConstructions() const { return m_constructions; }

  // A registered object starts in a chain of its own.
  void addCollisionObject(iCollisionObject* object);
  void removeCollisionObject(iCollisionObject* object);
  const std::vector<iCollisionObject*>& getCollisionObjects() const { return m_collisionObjects; }

  // Push chains (cHedgehogPushChain).
  void addChain(cHedgehogPushChain* chain);
  void updatePushChain(iCollisionObject* object);
  // The object right behind the hedgehog in its chain; null when none.
  iCollisionObject* pusherOf(iCollisionObject* hedgehog);
  // The head of a column looking ahead along `direction`: merges with the
  // column it touches (true), the first such column in the order of
  // getChains. Vehicles run over barbed wire here.
  bool processContacts(iCollisionObject* object, const Engine::cVector2& direction);
  // The heads find the columns they touch through a grid of the columns'
  // rearmost objects, filed where they stand. Each object that moves tells
  // the manager after its own step (noteMoved); every column is filed anew
  // when the enemies' and the constructions' steps begin (refileContacts).
  // An object moved by other means counts from the next refileContacts.
  void noteMoved(iCollisionObject* object);
  void refileContacts();
  // With the reference scan the heads walk every column instead; both
  // merge with the same column.
  void setReferenceScan(bool reference) { m_referenceScan = reference; }
  cHedgehogPushChain* findChain(iCollisionObject* object) const;
  const std::list<cHedgehogPushChain*>& getChains() const { return m_chains; }
  // One more or one fewer hedgehog being pushed (never below 0).
  void setPushed(bool pushed);
  unsigned getPushedCount() const { return m_pushedCount; }
  Engine::cSound* getPushingSound() const { return m_pushingSound; }

  // Crossroad zones, numbered 1, 2, ... in the order they are added.
  void clearCrossroads();
  cCrossroadZone* addCrossroad(const Engine::cVector2& centre, float radius,
                               const std::vector<cPath*>& paths);
  const std::vector<std::unique_ptr<cCrossroadZone>>& getCrossroads() const { return m_crossroads; }
  // Every zone is asked; false when any refuses.
  bool checkCrossroads(iCollisionObject* object);
  void releaseCrossroad(iCollisionObject* object);
  // No hedgehog is pushed onto it and no engineer throws beyond it; set by
  // the mission load.
  void setStopPoint(const Engine::cVector2& point) { m_stopPoint = point; }
  const Engine::cVector2& getStopPoint() const { return m_stopPoint; }

  // The first construction (in order of addition) with a kind bit of
  // `includeKinds`, none of `excludeKinds`, whose area the circle touches.
  cEngineeringConstruction* findConstructionAt(const Engine::cVector2& point, float radius,
                                               int includeKinds = kAllKinds, int excludeKinds = 0);
  // Appends the registered collision objects other than `skip` whose radius
  // plus `range` reaches the point; only the first one with `firstOnly`.
  void collectCollisionObjectsInRange(const Engine::cVector2& point, float range,
                                      std::vector<iCollisionObject*>& out, bool firstOnly,
                                      iCollisionObject* skip = nullptr);

 private:
  // Tells the engineer, unlists the construction and its collision part, deletes it.
  void discard(cEngineeringConstruction* construction);
  void stopPushingSound();
  // Files every object of the chain under it (see m_chainOf).
  void indexChain(cHedgehogPushChain* chain);
  // A chain enters m_chains (at its end) or leaves it.
  void appendChain(cHedgehogPushChain* chain);
  void forgetChain(const cHedgehogPushChain* chain);
  // Files the chain in the contact grid where its rearmost object stands.
  void fileContact(cHedgehogPushChain* chain);
  // Takes the chain out of that bucket of the grid (none below 0).
  void unfileContact(const cHedgehogPushChain* chain, long bucket);
  // Whether `chain`'s rearmost object is one `object` (standing at `at` with
  // `radius`, heading along `direction`) runs into.
  bool touches(iCollisionObject* object, const Engine::cVector2& at, float radius,
               const Engine::cVector2& direction, const cHedgehogPushChain* own,
               cHedgehogPushChain* chain);
  cHedgehogPushChain* firstTouchedChain(iCollisionObject* object, const Engine::cVector2& direction,
                                        const cHedgehogPushChain* own);

  Engine::cVector2 m_stopPoint;
  std::vector<std::unique_ptr<cCrossroadZone>> m_crossroads;
  std::list<cHedgehogPushChain*> m_chains;               // owned
  std::list<cEngineeringConstruction*> m_constructions;  // owned
  std::vector<iCollisionObject*> m_collisionObjects;     // not owned
  // Each registered object's number, counted up as objects register, and the
  // numbers of m_collisionObjects in its order (so ascending): an object is
  // found in the list without a walk of it.
  std::unordered_map<const iCollisionObject*, std::uint64_t> m_registered;
  std::vector<std::uint64_t> m_registrations;
  std::uint64_t m_nextRegistration = 0;
  // The chain each object was last filed under: every chain that enters
  // m_chains is filed whole, so an object missing here is in no chain. An
  // entry is checked on use, since a chain may lose objects on its own.
  std::unordered_map<iCollisionObject*, cHedgehogPushChain*> m_chainOf;

  // The contact grid: square cells hashed into a fixed number of buckets
  // (cells that share a bucket only add candidates). Each chain is filed
  // with its place in m_chains, counted up as chains are appended, so the
  // first touched column in list order is the one with the least number.
  static constexpr float kContactCell = 32.0f;
  static constexpr std::size_t kContactBuckets = 4096;  // a power of two
  struct sContactEntry {
    std::uint64_t order;
    cHedgehogPushChain* chain;
  };
  struct sFiling {
    std::uint64_t order = 0;
    long bucket = -1;  // none: empty, or not standing at a number
  };
  std::vector<std::vector<sContactEntry>> m_contactBuckets;
  std::unordered_map<const cHedgehogPushChain*, sFiling> m_filing;
  std::uint64_t m_nextChainOrder = 0;
  // The largest radius of a rearmost object filed since the last reset.
  float m_maxBackRadius = 0.0f;
  bool m_referenceScan = false;
  unsigned m_pushedCount = 0;
  Engine::cSound* m_pushingSound = nullptr;  // held for the game sound manager
  // Draws a damaged hedgehog's bar; empty (draws nothing) without its layout.
  std::unique_ptr<cHealthBar> m_healthBar;
};

inline cConstructionsManager* getConstructionsManager() {
  return cConstructionsManager::getInstance();
}
