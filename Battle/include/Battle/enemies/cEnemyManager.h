// cEnemyManager: every live enemy unit of one battle, in creation order. It
// reads the unit types of the current world's units file, spawns units for
// the waves and the troop carriers, steps them and removes them when they
// die or leave the map, draws them, keeps one looping engine sound per unit
// type present, carries out the god hand, and answers every target search
// over enemy units.
//
// Pointers to units are good within one step only; operations that take a
// unit check first that it is still listed. The unit-type table is shared by
// the whole program and holds its own reference to its units document.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"

class cEnemyBase;
class cHealthBar;
class cNode;
class cPath;
class cWorld;
namespace Engine {
class cSound;
class iXML;
}  // namespace Engine

// A throw point of the engineer: a position, its index counted back from the
// path's end, and whether it may be used.
struct sThrowPoint {
  Engine::cVector2 position;
  unsigned index = 0;
  bool available = true;
};

class cEnemyManager : public Engine::cSingleton<cEnemyManager> {
 public:
  static constexpr int kEngineSoundSlots = 8;
  static constexpr int kGodHandDamage = 1000000;
  static constexpr std::uint32_t kNoBest = 4294967295u;
  static constexpr const char* kFireDeathsKey = "enemy_soldiers_died_from_fire";

  // With `withWorld` the manager opens the current world's units file, loads
  // the unit types and reads the fire-death count.
  explicit cEnemyManager(bool withWorld = true);
  virtual ~cEnemyManager();
  cEnemyManager(const cEnemyManager&) = delete;
  cEnemyManager& operator=(const cEnemyManager&) = delete;

  // The loaded world: units walk its paths (found by id) and hit its base.
  // The battle sets it when it starts a world; without one a unit gets no
  // path (and leaves at its first step).
  void setWorld(cWorld* world) { m_world = world; }
  cWorld* getWorld() const { return m_world; }

  // Null when no unit type is registered for the id.
  cEnemyBase* spawnEnemy(int unitId, std::uint32_t color, int pathId, float progress);
  void update(float dt);
  void clear();
  void drawUnitsUnderBridges();
  void drawUnits();
  // The health bar of every damaged unit (the bars' pictures are read on the
  // first call).
  void drawHealthBars();

  // The unit nearest to the end of its path (the first created on ties)
  // that the tower level can hurt, within range and not inside minRange.
  cEnemyBase* findTarget(const Engine::cVector2& position, const float& range,
                         const float& minRange, cNode* towerNode, const int& kind, const int& level,
                         const std::list<cEnemyBase*>& excluded);
  cEnemyBase* findTargetAnyKind(const Engine::cVector2& position, const float& range,
                                const float& minRange, cNode* towerNode, const int& level,
                                const std::list<cEnemyBase*>& excluded);
  cEnemyBase* findUnitNearestToExit(const Engine::cVector2& position, const float& range,
                                    const int& kind, const bool& otherKinds);
  void collectEnemiesInCone(std::list<cEnemyBase*>& out, float x, float y, float dirX, float dirY,
                            float range, float maxAngle, int excludedUnitId, int unitId);
  cPath* findLeadingGroundEnemy(Engine::cVector2* outPoint, float* outAngle, int category,
                                std::map<cPath*, std::list<sThrowPoint>>& points);

  void applySlow(cEnemyBase* unit, const float& factor, const float& time);
  void applyDefense(cEnemyBase* unit, const float& factor, const float& time);
  void setAircraftAimedBy(cEnemyBase* unit, int towerId, const bool& released);
  void requestAircraftState(cEnemyBase* unit, const int& state);
  void countFireDeath();
  void stopEngineSounds();
  // The world's paths, in its order; null without a world.
  const std::vector<cPath*>* getPaths();
  void getEnemies(std::list<cEnemyBase*>& out) const;
  // Fills `out` with the units that may lie within `reach` of `p` (counting
  // their own radius) and the unit with target id `alsoTargetId` (when >= 0)
  // wherever it is, in the list's order. It may hold more units than that:
  // callers test each one themselves.
  void collectUnitsNear(const Engine::cVector2& p, float reach, int alsoTargetId,
                        std::vector<cEnemyBase*>& out);
  const std::list<cEnemyBase*>& getUnits() const { return m_units; }
  bool contains(const cEnemyBase* unit) const;
  // The listed unit with this target id; null when none is (any more).
  cEnemyBase* findUnitByTargetId(int targetId) const;

  // The searches for towers and flyers answer from a grid of the units'
  // positions, rebuilt on the first search after the units moved. With the
  // reference scan they walk the whole list instead; both give the same unit.
  void setReferenceScan(bool reference) { m_referenceScan = reference; }

  void setFrozen(bool frozen) { m_frozen = frozen; }
  bool isFrozen() const { return m_frozen; }
  void setGodHandArmed(bool armed) { m_godHandArmed = armed; }
  // The god hand's click of this step in world coordinates (the battle converts
  // the pointer through its camera). Cleared by update.
  void setGodHandClick(const Engine::cVector2& worldPoint);
  int getFireDeaths() const { return m_fireDeaths; }
  Engine::cSound* getEngineSound(int slot) const { return m_engineSounds[slot]; }

  // The unit-type table of the current world.
  static const std::map<std::string, int>& getEnemyUnitIds();
  static std::string getEnemyUnitName(int id);
  // The file the table was read from (whole or not); empty before it is read.
  static std::string getEnemyUnitsFile();
  static int getEnemyUnitKind(int id);
  static void loadEnemyUnitTypes();
  static void openEnemyUnitsDocument();
  // Drops the table and its document (the units file is read again on next use).
  static void releaseEnemyUnitTypes();
  static std::string getWorldUnitsPath(int worldIndex);
  static void resetWorldUnitsPaths();
  static cEnemyBase* createEnemyUnitById(int id);

 private:
  std::list<cEnemyBase*>::iterator removeUnit(std::list<cEnemyBase*>::iterator it);
  void rebuildGrid();
  // Files a unit listed after the grid was made (the grid stays as it was).
  void fileOnGrid(cEnemyBase* unit);
  bool gridServes(const Engine::cVector2& p, float reach) const;
  // Calls visit(unit) for every listed unit whose disc may lie within
  // `reach` of p (all units with the reference scan), in no set order.
  // Visits every unit within reach (and maybe more); units of a kind other
  // than `kind` (unless it is cEnemyBase::kAnyKind) may be left out.
  // Each cell's units come in runs of one kind and unit type, each run in
  // order of (remaining path, target id) when the grid was made; once
  // `cutoff(entry)` holds, the rest of the run is left out (a search for the
  // least of those stops at the first that cannot win).
  // A unit for which `skip(entry)` holds is left out as one of another kind
  // is: `skip` must hold only for units the visit would turn away, and give
  // the same answer for all units of one kind and type.
  template <class Visit, class Cutoff, class Skip>
  void forUnitsNear(const Engine::cVector2& p, float reach, int kind, Visit visit, Cutoff cutoff,
                    Skip skip);
  template <class Visit, class Cutoff>
  void forUnitsNear(const Engine::cVector2& p, float reach, int kind, Visit visit, Cutoff cutoff) {
    forUnitsNear(p, reach, kind, visit, cutoff, [](const sGridEntry&) { return false; });
  }
  template <class Visit>
  void forUnitsNear(const Engine::cVector2& p, float reach, int kind, Visit visit) {
    const auto never = [](const sGridEntry&) { return false; };
    forUnitsNear(p, reach, kind, visit, never, never);
  }
  void updateEngineSounds(const bool present[kEngineSoundSlots]);

  std::unique_ptr<cHealthBar> m_healthBar;
  int m_fireDeaths = 0;
  int m_godHandRadiusSq = 900;
  bool m_godHandArmed = false;
  bool m_frozen = false;
  bool m_withWorld;
  cWorld* m_world = nullptr;  // not owned
  bool m_hasClick = false;
  Engine::cVector2 m_click;
  std::list<cEnemyBase*> m_units;
  // The same units as m_units, for `contains` (asked for every gun's target
  // every step): a walk of the list grew with the square of the battle.
  std::unordered_set<const cEnemyBase*> m_listed;
  // The same units by target id (ids are never reused), for the flyers that
  // follow one unit by its id every step.
  std::unordered_map<int, cEnemyBase*> m_byId;
  Engine::cSound* m_engineSounds[kEngineSoundSlots] = {};
  int m_nextTargetId = 1;

  // The search grid: square cells of kGridCell units over the units' bounds.
  static constexpr float kGridCell = 64.0f;
  static constexpr int kMaxGridSide = 256;
  bool m_referenceScan = false;
  bool m_gridValid = false;
  bool m_inUpdate = false;
  float m_gridX = 0.0f, m_gridY = 0.0f;
  int m_gridW = 0, m_gridH = 0;
  float m_maxRadius = 0.0f;
  // A unit with its place when the grid was made: searches skip units out
  // of reach without touching them.
  struct sGridEntry {
    float x, y;
    int kind;
    int unitId;
    std::uint32_t remaining;  // samples to the end of its path
    int targetId;
    std::uint32_t runEnd;  // past the last entry of its cell of its kind and type
    float radius;
    cEnemyBase* unit;
  };
  std::vector<sGridEntry>& gridCell(const Engine::cVector2& p);
  static sGridEntry gridEntry(cEnemyBase* unit, const Engine::cVector2& p, float radius);
  // A cell's order: runs of one kind and type, each by (remaining, target id).
  static bool runThenNearerExit(const sGridEntry& a, const sGridEntry& b);
  // Sets each entry's runEnd.
  static void markRuns(std::vector<sGridEntry>& cell);
  std::vector<std::vector<sGridEntry>> m_grid;
  std::vector<cEnemyBase*> m_offGrid;     // positions that are not numbers
  std::vector<cEnemyBase*> m_byTargetId;  // the list at the last rebuild: ids ascend
  // collectUnitsNear's candidates with their target ids (kept for its storage).
  std::vector<std::pair<int, cEnemyBase*>> m_nearById;
};

// The battle's enemy manager; null outside a battle.
inline cEnemyManager* getEnemyManager() { return cEnemyManager::getInstance(); }
