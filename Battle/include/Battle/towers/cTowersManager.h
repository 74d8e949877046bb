// cTowersManager: every tower of one battle. It reads "game/towers.xml",
// creates towers by kind, runs the drag-and-drop placement of a new tower,
// charges build, upgrade and repair prices and pays sell prices, walks
// towers up their upgrade trees, keeps destroyed towers for resurrection,
// keeps the tower the player selected for the info panel and carries out
// the panel's buttons, draws the towers in passes, answers the enemy
// cannons' sector search and writes its towers into the mid-mission save.
//
// Every removal of a tower (sold, dead and built over, replaced by its
// upgrade, discarded, picked up, cleared) goes through one path that drops
// every reference the manager keeps to it (selection, pending build or
// upgrade, tower to resurrect). A tower standing on credit cannot be sold,
// upgraded or moved until the not-enough-money dialog decides.
#pragma once

#include <cmath>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"
#include "Engine/cXML.h"
#include "Progress/iSerializable.h"

class cFloatedTower;
class cHealthBar;
class cNode;
class cPanZoom;
class cSaveReader;
class cTowerBase;
class cTowerInfo;
class cTowersBarV1;
class cWorld;
class cHeroTowerProperties;
namespace Engine {
class iXML;
}

class cTowersManager : public iSerializable, public Engine::cSingleton<cTowersManager> {
 public:
  // Drag sources of the floating tower.
  static constexpr int kFromTowerSlot = 1;
  static constexpr int kFromHeroSlot = 2;
  static constexpr int kFromHeroSlotManagement = 3;
  static constexpr int kPickedUp = 4;
  // Panel actions.
  static constexpr int kActionSell = 7;
  // Towers a save may list; more means the save is damaged.
  static constexpr int kMaxSavedTowers = 512;

  // Both may be null (no camera: screen and world coordinates agree).
  cTowersManager(cWorld* world, cPanZoom* panZoom);
  virtual ~cTowersManager();

  void clear();
  void update(float dt);
  cTowerBase* startFloatingTower(int type, int dragSource, int worldNumber);
  void cancelFloatingTower();
  void sellTower();
  // Raises the fallen tower set by setTowerToResurrect with one of the
  // player's resurrections; with none (or the supply locked) the panel says
  // that none is left and nothing changes.
  void resurrectTower();
  // The resurrection supply is unlocked and at least one is in stock.
  static bool resurrectionAvailable();
  void confirmUpgradeWithStars();
  void setAutoRepair(bool on);
  void refreshTowerDefinitions();
  void removeTowersOnPlaces(const std::vector<Engine::cVector2>& places);
  void replaceTower(cTowerBase* tower, const cHeroTowerProperties& record);
  // The one place where tower kinds are made (see TowerKinds.cpp).
  cTowerBase* createTower(int type, cNode* node, int worldNumber, const Engine::cVector2* position,
                          bool noInterceptors);
  // Live or dead.
  bool containsTower(const cTowerBase* tower) const;
  cTowerBase* findTowerById(int towerId) const;
  bool isDeadTower(const cTowerBase* tower) const;
  cTowerBase* findTowerInSector(const Engine::cVector2& position, float range, float angle,
                                float halfSectorDeg);
  // A tower moved or changed its size: the sector search reads them again.
  void towerGeometryChanged() { m_sectorTableValid = false; }
  void playTowerAimEffect(cTowerBase* tower);
  bool isPlaceFree(const Engine::cVector2& point, const cTowerBase* ignored);

  void drawPlatforms();
  void drawTowerLayers();
  void drawFloatingTower();
  void drawInfoPanel();

  // The battle screen's parts the towers work with: the tower panel, the
  // bars over towers and the towers bar with its hero slots. The battle owns
  // them, sets them once it has made them and clears them before it deletes
  // them. Null: no panel shows the selection, no bars are drawn, and a
  // dragged tower is not placed by the pointer (releaseFloatingTower still
  // places it).
  void setHud(cTowerInfo* panel, cHealthBar* bars) {
    m_panel = panel;
    m_bars = bars;
  }
  void setTowersBar(cTowersBarV1* bar) { m_towersBar = bar; }
  cHealthBar* getHealthBars() const { return m_bars; }

  // Stream: live count and records, dead count and records (see .cpp).
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;
  // Reads the same bytes without applying them: false for a record whose
  // type, tree path or own stream is not sound.
  static bool check(cSaveReader& reader);

  // Panel actions (1..9) on the selected tower, as the panel's buttons do.
  void runPanelAction(int action);
  // The player selects a tower (null deselects).
  void selectTower(cTowerBase* tower);
  cTowerBase* getSelectedTower() const;
  void upgradeTower(cTowerBase* tower, bool choice);
  void levelUpToMax(cTowerBase* tower, bool preference);
  void levelUpSelectedToMax();
  void repairTower(cTowerBase* tower);
  void onBuildCreditConfirmed();
  void onBuildCreditCancelled();
  // Places a floating tower released at world point p (as a pointer release does).
  void releaseFloatingTower(const Engine::cVector2& pointer, const Engine::cVector2& screen);

  const std::list<cTowerBase*>& getTowers() const { return m_towers; }
  const std::list<cTowerBase*>& getDeadTowers() const { return m_deadTowers; }
  cTowerBase* getFloatingTower() const;
  cFloatedTower* getFloatedHolder() const { return m_floatingTower; }
  cTowerBase* getPendingBuiltTower() const { return findTowerById(m_pendingBuiltTower); }
  cTowerBase* getPendingUpgradeTower() const { return findTowerById(m_pendingUpgradeTower); }
  bool isRemovePendingTower() const { return m_removePendingTower; }
  int getPendingBuildPrice() const { return m_pendingBuildPrice; }
  void setTowerToResurrect(cTowerBase* tower);
  bool isInputConsumed() const { return m_inputConsumed; }
  bool isHeroTowerSwapped() const { return m_heroTowerSwapped; }
  bool isOnlyBasicTowers() const { return m_onlyBasicTowers; }
  int getTowersBuilt() const { return m_towersBuilt; }
  float getMaxTestRadiusSq() const { return m_maxTestRadiusSq; }
  Engine::iXML* getWorldEntry(int worldNumber) const;
  // Reads the loaded world's entry of the towers file (the dragged tower's
  // offset, the test radius); the battle calls it once its world is loaded,
  // while no tower is held.
  void loadWorldEntry();

 private:
  void addTower(cTowerBase* tower);
  // The one removal path: drops every reference to the tower, takes it out
  // of both lists, removes a control tower's interceptors when asked, and
  // deletes it. Returns whether it was the selected tower.
  bool discardTower(cTowerBase* tower, bool removeInterceptors = true);
  void forgetTower(cTowerBase* tower);
  void updateFloatingTower(bool pointerDown, const Engine::cVector2& pointer,
                           const Engine::cVector2& screen, float dt);
  // Whether a new tower let go at that field point lies over a control of
  // the battle's screen (cGame::isControlAt), where it would stand hidden.
  bool droppedOnControl(const Engine::cVector2& place) const;
  // The tower of the next node replaces `tower` at its place in the list.
  cTowerBase* replaceByChild(cTowerBase* tower, cNode* child);
  void checkShotgunAchievement(cTowerBase* tower);
  void restoreList(Engine::iFile* file, bool dead);
  void writeTower(Engine::iFile* file, cTowerBase* tower);
  bool isHeld(cTowerBase* tower) const;
  // Resolves the tree node of a type in a world along a hero record's path.
  static cNode* resolveNode(int type, const cHeroTowerProperties& record, int depth);

  cWorld* m_world;
  cPanZoom* m_panZoom;
  cTowerInfo* m_panel = nullptr;        // the battle's, see setHud
  cHealthBar* m_bars = nullptr;         // the battle's
  cTowersBarV1* m_towersBar = nullptr;  // the battle's
  bool m_inputConsumed = false;
  bool m_heroTowerSwapped = false;
  bool m_autoRepair = false;
  bool m_onlyBasicTowers = true;
  std::int32_t m_towersBuilt = 0;
  float m_maxTestRadiusSq = 35.0f * 35.0f;
  Engine::cResourceHandle<Engine::cXML> m_towersXml;
  Engine::iXML* m_worldEntry = nullptr;
  std::list<cTowerBase*> m_towers;
  std::list<cTowerBase*> m_deadTowers;
  // The living towers' places and sizes in list order, for the enemies'
  // sector search (every cannon of every unit asks each step); made again
  // after any change to the list or to a tower's place or size.
  struct sSectorEntry {
    Engine::cVector2 position;
    float radius;
    cTowerBase* tower;
  };
  std::vector<sSectorEntry> m_sectorTable;
  bool m_sectorTableValid = false;
  // The same entries filed by square cells over the towers' bounds (each
  // cell's run in list order), so that a search reads
  // only the cells its reach covers. Unusable when a place or size is not
  // finite: the search then reads the whole table.
  static constexpr float kSectorCell = 64.0f;
  std::vector<std::uint32_t> m_sectorCellStart;
  struct sSectorItem {
    Engine::cVector2 position;
    float radius;
    std::uint32_t index;  // in the table
  };
  std::vector<sSectorItem> m_sectorCellItems;
  float m_sectorGridX = 0.0f, m_sectorGridY = 0.0f;
  int m_sectorGridW = 0, m_sectorGridH = 0;
  float m_sectorMaxRadius = 0.0f;
  bool m_sectorGridUsable = false;
  static constexpr int kSectorMaxSide = 256;
  // A tower found within the first reach: its place in the table, its
  // squared distance and its distance.
  struct sSectorCandidate {
    std::uint32_t index;
    float square;
    float length;
  };
  std::vector<sSectorCandidate> m_sectorCandidates;
  float m_sectorMinRadius = 0.0f;
  // Towers a search's first short reach holds on average: it doubles while
  // it holds none.
  static constexpr double kSectorInnerTowers = 3.0;
  // A sector's cheap bearing test and the box of its part of a disk, as
  // parts of the disk's radius.
  struct sSectorCone {
    bool test = false;
    double ux = 0.0, uy = 0.0, cosLimit = -2.0;
    double share = 1.0;  // of a whole turn
    double left = -1.0, right = 1.0, bottom = -1.0, top = 1.0;
    // Plainly outside the sector (the exact test would turn it away too).
    bool rejects(const Engine::cVector2& d) const {
      if (!test) return false;
      const double dx = d.x, dy = d.y;
      return ux * dx + uy * dy < cosLimit * std::sqrt(dx * dx + dy * dy);
    }
  };
  struct sCellBox {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  };
  static sSectorCone sectorCone(float angle, float halfSectorDeg);
  sCellBox sectorCells(const Engine::cVector2& position, const sSectorCone& cone,
                       float outer) const;
  // The first tower in list order within `inner` of the point and the
  // sector; -1 when none. Its distance goes to `length`.
  std::int64_t firstTowerWithin(const Engine::cVector2& position, float inner, float angle,
                                float halfSectorDeg, const sSectorCone& cone, float* length) const;
  // The list walk from the tower `first` taken (its distance the reach), or
  // from the start with the range (`first` -1), over the towers the cells
  // give within `bound`.
  cTowerBase* walkSectorFrom(const Engine::cVector2& position, float bound, float angle,
                             float halfSectorDeg, const sSectorCone& cone, std::int64_t first,
                             float firstLength, float range);
  void rebuildSectorTable();
  cTowerBase* scanSectorTable(const Engine::cVector2& position, float range, float angle,
                              float halfSectorDeg) const;
  // Towers by target id (living before dead), for findTowerById: asked by
  // every bullet, interceptor and panel each step.
  mutable std::unordered_map<int, cTowerBase*> m_idIndex;
  mutable bool m_idIndexValid = false;
  // Both tables are made again after any change to the lists.
  void listsChanged() {
    m_sectorTableValid = false;
    m_idIndexValid = false;
  }
  // References held across steps are tower ids (-1 none), never addresses.
  int m_towerToResurrect = -1;
  int m_selectedTower = -1;
  // The tower the panel shows while it is dragged (not the selection).
  int m_panelTower = -1;
  cFloatedTower* m_floatingTower;
  int m_pendingUpgradeTower = -1;
  bool m_pendingUpgradeChoice = false;
  bool m_payWithStars = false;
  int m_pendingBuiltTower = -1;
  bool m_removePendingTower = false;
  std::int32_t m_pendingBuildPrice = -1;
  // Where the pointer last was on screen while a tower was dragged: the
  // input gives no position once the button is up, and the drop is there.
  Engine::cVector2 m_lastDragScreen;
  // A mouse button other than the primary one went down or up while a tower
  // was carried. The input service then reports the primary button up,
  // though the player never let it go: the carry ends with nothing built.
  bool m_carryBroken = false;
  static void onOtherPointerButton(void*);
  int m_nextTowerId = 1;
};

inline cTowersManager* getTowersManager() { return cTowersManager::getInstance(); }

// ceiling(money / "stars_to_money"), at least 1.
int convertMoneyToStars(int money);
