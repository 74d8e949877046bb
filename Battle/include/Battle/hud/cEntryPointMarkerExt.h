// cEntryPointMarkerExt: the stack of kind markers where one path enters the
// screen, one per coming group of the path in start order (at most
// "max_displayed_count"), with a blinking pointer from the screen centre
// towards the path's start. When the wave reports that a group has released
// its last unit its marker leaves, the next waiting group's marker appears in
// its place, and the stack slides to its new layout over "shift_time".
//
// Positions are world points (drawn through the camera). The entry marker
// owns its shown markers (shared with nobody else), its pointer and the
// re-layout tweens it starts; the world, camera, kind descriptions and
// borders belong to the manager and must outlive it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Battle/cWave.h"
#include "Engine/cVector2.h"
#include "Gfx/tween/Tweener.h"
#include "Progress/cArray.h"

namespace Engine {
class iXML;
}
class TweenAutoParam;
class cPanZoom;
class cTypeMarker;
class cWorld;
class gfxSprite;

class cEntryPointMarkerExt {
 public:
  using KindDescriptions = std::map<int, Engine::iXML*>;

  // worldElement null: no pointer. maxDisplayed 0 counts as 1.
  cEntryPointMarkerExt(const std::vector<cWave::sGroupInfo>& groups,
                       const KindDescriptions& kinds, int pathId, cWorld* world,
                       cPanZoom* camera, const cArray<float, 4>& borders,
                       const Engine::cVector2& flyingDelta, unsigned maxDisplayed,
                       Engine::iXML* worldElement);
  ~cEntryPointMarkerExt();
  cEntryPointMarkerExt(const cEntryPointMarkerExt&) = delete;
  cEntryPointMarkerExt& operator=(const cEntryPointMarkerExt&) = delete;

  // Puts the pointer on the border (pointer insets) and turns it outwards.
  void placePointer();
  // The camera shows another part of the field (the screen changed size):
  // the pointer and the markers move to the border the player sees now.
  void followCamera();
  void update(float dt);
  void draw();
  // Removes the first shown marker of that unit's kind and key; true when
  // one was removed. The pointer goes with the last marker.
  bool removeGroup(int enemyUnitId, float key);
  // The world point of the index-th shown marker on the border.
  Engine::cVector2 getMarkerPlace(unsigned index) const;

  int getPathId() const { return m_pathId; }
  const std::vector<std::shared_ptr<cTypeMarker>>& getShownMarkers() const { return m_shown; }
  std::size_t getPendingCount() const { return m_pending.size(); }
  gfxSprite* getPointer() const { return m_pointer.get(); }
  float getPointerAlpha() const { return m_pointerAlpha; }
  float getPointerAngle() const { return m_pointerAngle; }

 private:
  void fillMarkers();
  void relayout();
  void updatePointerPulse(float dt);
  void clearTweens();

  std::vector<cWave::sGroupInfo> m_pending;
  const KindDescriptions& m_kinds;
  unsigned m_maxDisplayed;
  std::vector<std::shared_ptr<cTypeMarker>> m_shown;
  int m_pathId;
  cWorld* m_world;
  cPanZoom* m_camera;
  const cArray<float, 4>& m_borders;
  Engine::cVector2 m_flyingDelta;
  tween::Tweener m_relayoutTweener;
  float m_shiftTime = 0.0f;
  std::unique_ptr<gfxSprite> m_pointer;
  float m_pointerAngle = 0.0f;
  cArray<float, 4> m_pointerBorders;
  float m_pulseSpeed = 0.0f;
  float m_pointerAlpha = 0.0f;
  bool m_rising = false;
  std::uint32_t m_pointerColor = 0xFFFFFFFFu;
  std::vector<std::unique_ptr<TweenAutoParam>> m_ownedTweens;
};
