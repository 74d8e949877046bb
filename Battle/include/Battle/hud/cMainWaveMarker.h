// cMainWaveMarker: the wave-entry markers of the battle
// ("game/main_wave_marker.xml", the element of the current world). The kind
// panel shows one marker per enemy kind of the wave and slides in; at a wave
// start one marker per coming group flies from the panel to its path's entry
// on the screen border; then an entry marker per path (cEntryPointMarkerExt)
// keeps a counting-down stack there until the groups are out.
//
// The battle makes a new manager at mission start and whenever the screen
// size or the zoom changes (rebuildEntries(true) then lays everything out at
// once and shows nothing until it is done), calls rebuildEntries(false) at
// every wave start, update with the scaled frame time, draw after the field,
// and forwards every group that has released its last unit (onGroupSpawned).
// Markers are drawn only while the field is fully zoomed out.
//
// The manager keeps the configuration document for its life (the kind
// descriptions are its elements) and owns every tween it starts until it goes.
// A countdown started at 0 fires at the next update; "max_displayed_count" 0
// counts as 1.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Battle/cWave.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"
#include "Gfx/tween/Tweener.h"
#include "Progress/cArray.h"

namespace Engine {
class cXML;
class iXML;
}  // namespace Engine
class TweenAutoParam;
class cEntryPointMarkerExt;
class cPanZoom;
class cTypeMarker;
class cWorld;

class cMainWaveMarker {
 public:
  static constexpr const char* kConfigPath = "game/main_wave_marker.xml";

  // The marker made last registers itself: the waves tell it when a group
  // has released its last unit.
  cMainWaveMarker(cWorld* world, cPanZoom* camera);
  ~cMainWaveMarker();
  // The registered marker, or null.
  static cMainWaveMarker* getInstance() { return s_instance; }
  cMainWaveMarker(const cMainWaveMarker&) = delete;
  cMainWaveMarker& operator=(const cMainWaveMarker&) = delete;

  void rebuildEntries(bool skipAnimations);
  // The entry markers move to the border the camera shows now.
  void followCamera();
  void update(float dt);
  void draw();
  // A group of the path has released its last unit (unit type, the group's
  // "start_time"); its marker leaves now, or as soon as it is shown.
  void onGroupSpawned(const int& pathId, const cWave::sEnemyGroup& group, const float& key);
  void onGroupSpawned(int pathId, int enemyUnitId, float key);

  // The world point of a flying marker (index of count) at the path's entry.
  Engine::cVector2 getFlyingMarkerPlace(int pathId, int index, int count) const;

  const std::vector<std::shared_ptr<cTypeMarker>>& getPanel() const { return m_panel; }
  const std::list<std::vector<std::shared_ptr<cTypeMarker>>>& getFlyingMarkers() const {
    return m_flying;
  }
  const std::list<std::shared_ptr<cEntryPointMarkerExt>>& getEntryMarkers() const {
    return m_entries;
  }
  std::size_t getPendingRemovalCount() const { return m_pendingRemovals.size(); }
  bool isSkippingAnimations() const { return m_skipAnimations; }
  unsigned getMaxDisplayedCount() const { return m_maxDisplayed; }
  Engine::iXML* getWorldElement() const { return m_worldElement; }
  std::size_t getOwnedTweenCount() const { return m_ownedTweens.size(); }

 private:
  static inline cMainWaveMarker* s_instance = nullptr;

  struct PendingRemoval {
    int pathId;
    int enemyUnitId;
    float key;
  };

  void readConfig();
  void buildPanel();
  void buildNextPanel();
  void fillPanel(bool nextWave, tween::Tweener& tweener);
  void launchFlyingMarkers();
  void buildEntryMarkers();
  void startMove(cTypeMarker* marker, const Engine::cVector2& from, const Engine::cVector2& to,
                 float time, int easeType, tween::Tweener& tweener);
  bool anyTweenRunning() const;
  // Stops every tween of the tweener (their markers are about to go).
  void detachTweens(tween::Tweener& tweener);

  float m_remainingDelay = 0.0f;
  float m_appearingTime = 0.0f;
  float m_assignmentTime = 0.0f;
  float m_appearCountdown = 0.0f;
  bool m_appearRunning = false;
  float m_assignCountdown = 0.0f;
  bool m_assignRunning = false;
  std::map<int, Engine::iXML*> m_kinds;
  std::vector<std::shared_ptr<cTypeMarker>> m_panel;
  tween::Tweener m_panelTweener;
  tween::Tweener m_flyingTweener;
  tween::Tweener m_nextPanelTweener;
  Engine::cVector2 m_slideOffset;
  Engine::cVector2 m_markersDelta;
  cWorld* m_world;
  cPanZoom* m_camera;
  cArray<float, 4> m_borders;
  std::map<std::uint32_t, std::vector<cWave::sGroupInfo>> m_comingGroups;
  std::list<std::vector<std::shared_ptr<cTypeMarker>>> m_flying;
  Engine::cVector2 m_flyingDelta;
  unsigned m_maxDisplayed = 1;
  bool m_initialLayoutDone = false;
  std::list<std::shared_ptr<cEntryPointMarkerExt>> m_entries;
  Engine::cResourceHandle<Engine::cXML> m_config;
  Engine::iXML* m_worldElement = nullptr;
  std::list<PendingRemoval> m_pendingRemovals;
  std::vector<std::unique_ptr<TweenAutoParam>> m_ownedTweens;
  bool m_skipAnimations = false;
};
