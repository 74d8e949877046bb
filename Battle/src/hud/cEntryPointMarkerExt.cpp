/*
 * Keeps a row of unit markers and a pulsing pointer at the border where a path enters the view.
 * Waiting groups move from m_pending to m_shown as slots come free, and relayout() slides the
 * markers to their places when one leaves or changes size. Positions are world coordinates from
 * findBorderPoint() and become screen ones in draw(), so the owner has to call followCamera() when
 * the camera moves. The slides are owned here while the tweener works on raw pointers, so they
 * must be taken out of it before they are freed.
 */
#include "Battle/hud/cEntryPointMarkerExt.h"

#include <algorithm>
#include <cmath>

#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/iWaveSpawner.h"
#include "Battle/hud/MarkerPlacement.h"
#include "Battle/hud/cTypeMarker.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/tween/Easing.h"
#include "Gfx/tween/TweenPosition.h"

namespace {

int unitKindOf(int enemyUnitId) {
  if (iWaveSpawner* spawner = iWaveSpawner::getInstance()) return spawner->getUnitKind(enemyUnitId);
  return cEnemyManager::getEnemyUnitKind(enemyUnitId);
}

}  // namespace

cEntryPointMarkerExt::cEntryPointMarkerExt(const std::vector<cWave::sGroupInfo>& groups,
                                           const KindDescriptions& kinds, int pathId,
                                           cWorld* world, cPanZoom* camera,
                                           const cArray<float, 4>& borders,
                                           const Engine::cVector2& flyingDelta,
                                           unsigned maxDisplayed, Engine::iXML* worldElement)
    : m_pending(groups),
      m_kinds(kinds),
      m_maxDisplayed(std::max(maxDisplayed, 1u)),
      m_pathId(pathId),
      m_world(world),
      m_camera(camera),
      m_borders(borders),
      m_flyingDelta(flyingDelta) {
  fillMarkers();
  if (!worldElement) return;
  m_pointer = std::make_unique<gfxSprite>(worldElement, "pointer");
  m_pointerColor = *m_pointer->getColor();
  m_pointerBorders.parse(worldElement->getAttribute("pointer_borders"));
  Engine::parseFloatW(m_shiftTime, worldElement->getAttribute("shift_time"));
  Engine::parseFloatW(m_pulseSpeed, worldElement->getAttribute("speed"));
}

cEntryPointMarkerExt::~cEntryPointMarkerExt() {
  clearTweens();
  m_ownedTweens.clear();
}

// Takes the slides out of the tweener but leaves them owned; the destructor frees them afterwards.
void cEntryPointMarkerExt::clearTweens() {
  for (const std::unique_ptr<TweenAutoParam>& tween : m_ownedTweens) {
    m_relayoutTweener.removeTween(tween.get());
    m_relayoutTweener.removeListener(tween.get());
  }
}

void cEntryPointMarkerExt::fillMarkers() {
  if (!m_world) return;
  const std::size_t old = m_shown.size();
  while (!m_pending.empty() && m_shown.size() < m_maxDisplayed) {
    const cWave::sGroupInfo group = m_pending.front();
    // Taken off the queue before the lookup, so a group without a description is dropped and uses
    // no slot.
    m_pending.erase(m_pending.begin());
    const auto kind = m_kinds.find(group.unitKind);
    // A kind the file does not describe has nothing to show.
    if (kind == m_kinds.end()) continue;
    m_shown.push_back(
        std::make_shared<cTypeMarker>(kind->second, group, m_world->getWaveElapsedTime()));
  }
  // Places depend on the sizes of other markers, so they are set after all newcomers are in. Older
  // markers keep their position and are left to relayout().
  for (std::size_t i = old; i < m_shown.size(); ++i)
    m_shown[i]->setPosition(getMarkerPlace(static_cast<unsigned>(i)));
}

// Gives a marker's place along the edge where the path enters: sideways on the top and bottom
// edges, up or down on the others. Without a border point it returns a default vector.
Engine::cVector2 cEntryPointMarkerExt::getMarkerPlace(unsigned index) const {
  sBorderPoint border;
  if (!findBorderPoint(m_world, m_camera, m_pathId, m_borders, border)) return Engine::cVector2();
  const bool alongX = border.edge == sBorderPoint::kTop || border.edge == sBorderPoint::kBottom;
  const auto sizeOf = [&](std::size_t i) {
    const Engine::cVector2& size = m_shown[i]->getCurrentSize();
    return alongX ? size.x : size.y;
  };
  float before = 0.0f;
  for (std::size_t i = 0; i < index && i < m_shown.size(); ++i) before += sizeOf(i);
  const float own = index < m_shown.size() ? sizeOf(index) : 0.0f;
  float stack = 0.0f;
  for (std::size_t i = 0; i + 1 < m_maxDisplayed && i < m_shown.size(); ++i) stack += sizeOf(i);
  // Half the own size is added because a place is the marker's centre: with sizes of 40, the
  // second marker gets 40 + 20 = 60 before the shift by half the stack.
  const float offset = before + own * 0.5f - 0.5f * stack;
  Engine::cVector2 place = border.point;
  (alongX ? place.x : place.y) += offset;
  return place;
}

void cEntryPointMarkerExt::placePointer() {
  if (!m_pointer) return;
  sBorderPoint border;
  if (!findBorderPoint(m_world, m_camera, m_pathId, m_pointerBorders, border)) return;
  m_pointer->setPosition(Engine::cVector2(std::ceil(border.point.x), std::ceil(border.point.y)));
  m_pointerAngle = border.angle;
}

void cEntryPointMarkerExt::followCamera() {
  placePointer();
  relayout();
}

// Removes the first shown marker with this kind and key, then lets a waiting group take the slot.
// Keys are floats compared exactly, so the caller must pass the very value the marker holds.
// Groups still waiting are not searched.
bool cEntryPointMarkerExt::removeGroup(int enemyUnitId, float key) {
  const int kind = unitKindOf(enemyUnitId);
  bool removed = false;
  for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
    if ((*it)->getKind() == kind && (*it)->getKey() == key) {
      m_shown.erase(it);
      fillMarkers();
      // Has to run before the next step(), because a slide may still point at the marker that was
      // just erased.
      relayout();
      removed = true;
      break;
    }
  }
  if (m_shown.empty()) m_pointer.reset();
  return removed;
}

void cEntryPointMarkerExt::relayout() {
  // Running slides stop where they are; their objects stay owned here.
  for (const std::unique_ptr<TweenAutoParam>& tween : m_ownedTweens) {
    m_relayoutTweener.removeTween(tween.get());
    m_relayoutTweener.removeListener(tween.get());
  }
  for (std::size_t i = 0; i < m_shown.size() && i < m_maxDisplayed; ++i) {
    cTypeMarker* marker = m_shown[i].get();
    // Starts from the current position, not from the old target, so an interrupted slide goes on
    // without a jump.
    auto* slide = new TweenPosition<cTypeMarker>(marker, *marker->getPosition(),
                                                 getMarkerPlace(static_cast<unsigned>(i)),
                                                 m_shiftTime, tween::kExpo, tween::kEaseOut, 0.0f,
                                                 false);
    m_ownedTweens.emplace_back(slide);
    slide->attach(&m_relayoutTweener);
  }
}

void cEntryPointMarkerExt::update(float dt) {
  bool resized = false;
  for (const std::shared_ptr<cTypeMarker>& marker : m_shown)
    if (marker->updateSize(dt)) resized = true;
  if (resized) relayout();
  m_relayoutTweener.step(dt);
  updatePointerPulse(dt);
}

void cEntryPointMarkerExt::updatePointerPulse(float dt) {
  if (!m_pointer) return;
  const float step = m_pulseSpeed * dt;
  if (m_rising) {
    m_pointerAlpha += step;
    // Clamped before the direction turns: at 0.9 with a step of 0.2 the alpha stops at 1, then
    // falls. The clamps also keep the byte below within 0 to 255.
    if (m_pointerAlpha >= 1.0f) {
      m_pointerAlpha = 1.0f;
      m_rising = false;
    }
  } else {
    m_pointerAlpha -= step;
    if (m_pointerAlpha <= 0.0f) {
      m_pointerAlpha = 0.0f;
      m_rising = true;
    }
  }
  const std::uint32_t alpha = static_cast<std::uint32_t>(m_pointerAlpha * 255.0f);
  // The layout's colour stays and its alpha is replaced: 0.5 gives 127, or 0x7F in the top byte.
  m_pointer->setColor((alpha << 24) | (m_pointerColor & 0x00FFFFFFu));
}

void cEntryPointMarkerExt::draw() {
  if (!m_camera) return;
  for (const std::shared_ptr<cTypeMarker>& marker : m_shown) {
    Engine::cVector2 at = *marker->getPosition();
    marker->drawAt(m_camera->worldToScreen(at));
  }
  if (m_pointer) {
    Engine::cVector2 at = *m_pointer->getPosition();
    m_pointer->drawTransformed(m_camera->worldToScreen(at), m_pointerAngle, 1.0f, 1.0f);
  }
}
