// cFloatedTower: the tower the player is dragging onto the map. It follows
// the pointer at a fixed screen offset ("floating_tower_delta_ipad" of the
// world's element in "game/towers.xml") so the pointer does not hide it, and
// is drawn over the map. It owns the held tower until takeTower detaches it;
// the camera is borrowed and must outlive it.
#pragma once

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
}
class iDraggableTower;
class iZoomView;

class cFloatedTower {
 public:
  // The element may be null (no offset); so may the camera (zoom 1).
  cFloatedTower(Engine::iXML* worldTowers, iZoomView* view);
  virtual ~cFloatedTower();
  cFloatedTower(const cFloatedTower&) = delete;
  cFloatedTower& operator=(const cFloatedTower&) = delete;

  // Takes the tower (deleting a different one held before) and remembers
  // where it stood.
  void setTower(iDraggableTower* tower, int dragSource);
  // Null when none is held. restore puts it back where it stood; detach lets
  // go of it (the caller owns it) and clears the drag source.
  iDraggableTower* takeTower(bool detach, bool restore);
  // Moves the held tower to the pointer plus the offset (scaled to keep its
  // screen distance at any zoom) and updates it. Nothing when none is held.
  void moveTo(float dt, const Engine::cVector2* pointer);
  void draw();

  int getDragSource() const { return m_dragSource; }
  bool isShown() const { return m_shown; }
  void setShown(bool shown) { m_shown = shown; }
  const Engine::cVector2& getStartPosition() const { return m_startPosition; }
  const Engine::cVector2& getOffset() const { return m_offset; }

 private:
  iZoomView* m_view = nullptr;
  int m_dragSource = 0;
  bool m_shown = true;
  iDraggableTower* m_tower = nullptr;
  Engine::cVector2 m_pointer;
  Engine::cVector2 m_startPosition;
  Engine::cVector2 m_offset;
};
