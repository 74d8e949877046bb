// cWorld: the level of the running battle. It loads a world file of the
// catalogue "game/worlds.xml" and one of its missions: the background picture,
// the tower-cell grid with its mask, the extra tower places, the paths with
// their satellites and bridges, the crossroad zones (handed to the
// constructions manager) and the mission manager with the base, objects and
// waves. It answers where towers may stand and which path is nearest, and
// draws the level in three steps.
//
// Playfield coordinates are the pixels of the background picture; positions
// in the file are relative to a 1024 x 768 reference field centred on it (the
// field offset). Cells hold the largest platform size they take: 0, 1 or 2.
// Paths are owned here (satellites by their paths).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Battle/cWave.h"
#include "Battle/sMissionLevel.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"
#include "Progress/iSerializable.h"

namespace Engine {
class cSound;
class cSoundResource;
class cXML;
class iXML;
}  // namespace Engine
class cGlow;
class cMissionManager;
class cPath;
class cSaveReader;
class cWaveTrails;
class gfxAnimation2;
class gfxLayerCache;
class gfxSprite;

class cTournamentWaveGenerator;

class cWorld : public iSerializable {
 public:
  // Samples before the path point nearest to the tower places where the
  // engineer's stop point lies: trunc(35 x 1.9230769).
  static const int kStopPointSamples;
  // World units to curve samples.
  static constexpr float kSamplesPerUnit = 1.9230769f;

  // A mission's icon on the mission selector (loadMissionIcon).
  struct sMissionIconConfig {
    std::shared_ptr<gfxAnimation2> animation;  // empty without "mission_icon"
    bool needShowIndex = false;
    std::uint32_t buttonAnchor = 0;
  };

  // Whether a tower may stand on a cell's top-left corner (the towers manager
  // answers in a battle); unset, every place is free.
  using PlaceFreeQuery = std::function<bool(const Engine::cVector2& topLeft)>;

  cWorld();
  virtual ~cWorld();
  cWorld(const cWorld&) = delete;
  cWorld& operator=(const cWorld&) = delete;

  bool loadWorld(int worldIndex);
  bool reloadWorld();
  // Loads what the mission element holds; false only when there is no such
  // element. A mission without waves still loads (the editor shows its
  // level); the battle asks hasRoad and hasPlayableWave before it plays one.
  // Waves are read only for a mission with a path: a mission without a
  // "background", or whose paths could not be built, has none.
  bool loadMission(int missionIndex);
  // The loaded mission has a path for its enemies to walk.
  bool hasRoad() const { return !m_paths.empty(); }
  // The loaded mission has a wave that sends at least one unit (a mission
  // without one could never be won or lost).
  bool hasPlayableWave() const;
  // Groups of the loaded mission were dropped because the unit table lacks
  // their enemy ids.
  bool droppedUnknownEnemies() const { return m_droppedUnknownEnemies; }
  // The world file named by the current world's catalogue entry; empty when
  // it names none.
  const std::string& getWorldFileName() const { return m_worldFileName; }
  int getMissionCount() const;
  int getPlayableMissionCount() const { return getMissionCount(); }
  int getNextWorldNumber() const;
  int getWorldNumber() const { return m_worldNumber; }
  int getWorldIndex() const { return m_worldIndex; }
  const std::wstring& getTitle() const { return m_title; }
  int getMissionsToOpenNextWorld() const { return m_missionsToOpenNextWorld; }

  cPath* getPathById(int id) const;
  const std::vector<cPath*>& getPaths() const { return m_paths; }
  const std::vector<Engine::cVector2>& getExtraTowerPlaces() const { return m_extraTowerPlaces; }
  std::uint8_t isBuildable(const Engine::cVector2& point) const;
  cWorld& snapToTowerCell(Engine::cVector2& point);
  void collectCellCenters(std::uint8_t value, std::vector<Engine::cVector2>& out) const;
  cPath* findNearestPath(float x, float y, unsigned* sampleIndex, float maxDistance) const;
  Engine::cVector2& getFieldOffset(Engine::cVector2& out) const;
  int getFieldWidth() const { return m_fieldWidth; }
  int getFieldHeight() const { return m_fieldHeight; }
  int getBackgroundWidth() const { return m_backgroundWidth; }
  int getBackgroundHeight() const { return m_backgroundHeight; }
  int getColumns() const { return m_columns; }
  int getRows() const { return m_rows; }
  int getCellSize() const { return m_cellSize; }
  const Engine::cVector2& getGridOrigin() const { return m_gridOrigin; }
  const std::vector<std::uint8_t>& getMask() const { return m_mask; }
  const Engine::cVector2& getBoxExplodingPos() const { return m_boxExplodingPos; }
  int getStartLives() const { return m_startLives; }
  int getMoneyStart() const { return m_moneyStart; }
  // The level as the files give it (for a writer of the level).
  const sMissionLevel& getLevel() const { return m_level; }

  bool update(float dt);
  void startWave(int waveIndex);
  void startWaveCountdown();
  bool takeCountdownExpired();
  bool isWaveCountdownActive() const { return m_waveCountdown != 0; }
  int getWaveCountdown() const { return m_waveCountdown; }
  unsigned getWaveCount() const;
  unsigned getCurrentWaveIndex() const;
  const float& getWaveElapsedTime() const;
  void collectCurrentWaveGroups(std::map<std::uint32_t, std::vector<cWave::sGroupInfo>>& out,
                                const float& time) const;
  bool currentWaveHasUnitKind(int kind) const;
  bool nextWaveHasUnitKind(int kind) const;
  cMissionManager* getMissionManager() const { return m_missionManager.get(); }
  // The trails the waves hand their paths to (not owned; null: none).
  void setWaveTrails(cWaveTrails* trails) { m_trails = trails; }

  void onBoxHit();
  void setGameOverTint(bool on);
  // The glow over large-platform cells (the anti-tank tutorial lights it).
  void updateGlow(float dt);
  cGlow& getGlow() { return *m_glow; }

  // Platform size of the tower being placed, 0 when none (the towers manager).
  void setFloatingPlatformSize(int size) { m_floatingPlatformSize = size; }
  void setPlaceFreeQuery(PlaceFreeQuery query) { m_isPlaceFree = std::move(query); }
  void drawBackground();
  // drawBackground through a picture kept between frames (gfxLayerCache): the
  // battle's map and path dots are drawn once and copied back while nothing
  // about them changes. Call it where the map is the first thing drawn.
  void drawBackgroundCached();
  void drawCells(bool withObjects);

  int getMoneyFinishTotal() const;
  int getMoneyFinishValue3() const { return moneyFinish(3); }
  int getMoneyFinishValue4() const { return moneyFinish(4); }
  int getMoneyFinishForLevel(const int& level) const;
  // parts[0] from value 2, parts[1] from value 1, parts[2] from value 0.
  void splitMoneyFinish(int (&parts)[3], int amount) const;
  static void subtractFromParts(int (&out)[3], const int (&in)[3], int amount);

  // Stream: int32 wave countdown, then the base's float32 health fraction.
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;
  // Checks the same 8 bytes without applying them.
  static bool check(cSaveReader& reader);

 private:
  int moneyFinish(int i) const { return m_moneyFinish[((i % 5) + 5) % 5]; }
  void loadCatalogue();
  // A mission without a background keeps nothing of the previous level.
  void clearGeometry();
  void loadGeometry(Engine::iXML* background);
  void loadMask(const std::string& name);
  void loadPaths(Engine::iXML* background);
  void loadBridges(Engine::iXML* background);
  void loadCrossroads(Engine::iXML* background);
  void loadTowerPlaces(Engine::iXML* background);
  void loadWaves(Engine::iXML* mission, int missionIndex);
  bool isFree(const Engine::cVector2& topLeft) const;

  int m_worldNumber = -1;
  int m_worldIndex = -1;
  Engine::cResourceHandle<Engine::cXML> m_catalogue;
  Engine::cResourceHandle<Engine::cXML> m_worldFile;
  std::string m_worldFileName;
  bool m_droppedUnknownEnemies = false;
  int m_floatingPlatformSize = 0;
  std::uint32_t m_gameOverColor = 0xFFFFFFFFu;
  int m_columns = 0;
  int m_rows = 0;
  int m_cellSize = 0;
  float m_cellScale = 1.0f;
  int m_startLives = 0;
  int m_missionsToOpenNextWorld = -1;
  int m_moneyFinish[5] = {0, 0, 0, 0, 0};
  int m_moneyStart = 0;
  std::unique_ptr<gfxSprite> m_background;
  std::unique_ptr<cMissionManager> m_missionManager;
  // A tournament battle's waves: templates filled when loaded, and a harder
  // wave made from the last one for every wave past the mission's list.
  std::unique_ptr<cTournamentWaveGenerator> m_waveGenerator;
  std::vector<Engine::cVector2> m_extraTowerPlaces;
  Engine::cVector2 m_boxExplodingPos;
  std::unique_ptr<gfxSprite> m_pointSprite;
  // The map's picture between frames, and a count that changes whenever the
  // map or its paths are loaded again (part of the picture's key).
  std::unique_ptr<gfxLayerCache> m_backgroundCache;
  std::uint32_t m_backgroundVersion = 0;
  std::unique_ptr<gfxAnimation2> m_cellAnimation;
  Engine::cVector2 m_gridOrigin;
  std::vector<std::uint8_t> m_mask;
  std::vector<cPath*> m_paths;
  // Satellites: linked from their paths, kept alive here.
  std::vector<std::unique_ptr<cPath>> m_satellitePaths;
  std::wstring m_title;
  Engine::cResourceHandle<Engine::cSoundResource> m_soundResource;
  std::unique_ptr<Engine::cSound> m_sound;
  std::vector<std::shared_ptr<gfxSprite>> m_bridges;
  int m_waveCountdown = 0;
  std::unique_ptr<cGlow> m_glow;
  int m_fieldWidth = 0;
  int m_fieldHeight = 0;
  int m_backgroundWidth = 0;
  int m_backgroundHeight = 0;
  Engine::cVector2 m_fieldOffset;
  cWaveTrails* m_trails = nullptr;
  PlaceFreeQuery m_isPlaceFree;
  float m_noClock = 0.0f;  // the wave clock while no mission is loaded
  sMissionLevel m_level;
};

// The icon of a mission of a world (by index), read from its world file and
// appended to the process-wide icon list; the pointer stays valid until the
// list is cleared. A record without animation when anything is missing.
std::shared_ptr<cWorld::sMissionIconConfig>* loadMissionIcon(const int& worldIndex,
                                                             const int& missionIndex);
// Empties the icon list (the mission selector's teardown, and every cWorld's).
void clearMissionIcons();
