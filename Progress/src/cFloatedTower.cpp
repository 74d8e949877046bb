/*
 * Holds the one tower being dragged and keeps it near the pointer. setTower takes ownership and
 * notes where the tower stood, moveTo and draw work on it while it is held, and takeTower lends it
 * or hands it over. A tower still held is deleted when another replaces it or when this object
 * goes.
 */
#include "Progress/cFloatedTower.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Progress/iDraggableTower.h"
#include "Progress/iZoomView.h"

cFloatedTower::cFloatedTower(Engine::iXML* worldTowers, iZoomView* view) : m_view(view) {
  if (worldTowers)
    Engine::parseVector2(m_offset, worldTowers->getAttributeUtf8("floating_tower_delta_ipad"));
}

cFloatedTower::~cFloatedTower() { delete m_tower; }

void cFloatedTower::setTower(iDraggableTower* tower, int dragSource) {
  // Setting the held tower again must not delete it; only its start position and source are
  // renewed.
  if (m_tower != tower) delete m_tower;
  m_tower = tower;
  m_dragSource = dragSource;
  if (m_tower) m_startPosition = m_tower->getPosition();
}

iDraggableTower* cFloatedTower::takeTower(bool detach, bool restore) {
  iDraggableTower* tower = m_tower;
  if (!tower) return nullptr;
  if (restore) tower->setPosition(m_startPosition);
  // Without detach this object still owns the tower, so the caller must not delete it.
  if (detach) {
    m_tower = nullptr;
    m_dragSource = 0;
  }
  return tower;
}

void cFloatedTower::moveTo(float dt, const Engine::cVector2* pointer) {
  if (!m_tower || !pointer) return;
  m_pointer = *pointer;
  float zoom = m_view ? m_view->getZoomFactor() : 1.0f;
  // A camera that reports no scale (0, negative or not a number) counts as 1.
  if (!(zoom > 0.0f)) zoom = 1.0f;
  // Dividing by the zoom keeps the gap to the pointer constant on screen: an offset of 40 at zoom
  // 2 becomes 20.
  const float scale = 1.0f / zoom;
  m_tower->setPosition(
      Engine::cVector2(m_pointer.x + m_offset.x * scale, m_pointer.y + m_offset.y * scale));
  m_tower->update(dt, false);
}

void cFloatedTower::draw() {
  if (!m_tower || !m_shown) return;
  m_tower->drawPlatform(1.0f);
  m_tower->drawLayer(5, 1.0f);
}
