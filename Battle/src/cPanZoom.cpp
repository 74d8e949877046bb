/*
 * Holds the battle camera as a zoom and the world point that lands on screen position (0, 0), and
 * turns points between world and screen with them. The lower zoom limit comes from the screen and
 * background sizes, so resetView calls recomputeMinZoom before it clamps. apply hands the same
 * zoom and origin to the renderer.
 */
#include "Battle/cPanZoom.h"

#include <algorithm>

#include "Battle/cWorld.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

float backgroundWidth(const cWorld* world) {
  return world ? static_cast<float>(world->getBackgroundWidth()) : 0.0f;
}
float backgroundHeight(const cWorld* world) {
  return world ? static_cast<float>(world->getBackgroundHeight()) : 0.0f;
}

}  // namespace

cPanZoom::cPanZoom(const cWorld* world, float zoomInFactor, float initialZoom)
    : m_zoom(initialZoom > 0.0f ? initialZoom : 1.0f),
      m_initialZoom(initialZoom),
      m_world(world),
      m_maxZoom(zoomInFactor) {
  s_instance = this;
}

cPanZoom::~cPanZoom() {
  // A newer camera may have taken over s_instance, which must then stay set.
  if (s_instance == this) s_instance = nullptr;
}

float cPanZoom::clampZoom(float zoom) const {
  // A maximum of 0 or less means none; the minimum is always above 0.
  float z = std::max(zoom, m_minZoom);
  if (m_maxZoom > 0.0f) z = std::min(z, m_maxZoom);
  return z;
}

void cPanZoom::recomputeMinZoom() {
  const float bw = backgroundWidth(m_world);
  const float bh = backgroundHeight(m_world);
  if (bw <= 0.0f || bh <= 0.0f) return;
  // The larger ratio makes the background cover the screen both ways: 800x600 over 1600x1000 gives
  // 0.5 and 0.6, so 0.6 is kept.
  const float cover = std::max(static_cast<float>(gfxRenderer::screenWidth()) / bw,
                               static_cast<float>(gfxRenderer::screenHeight()) / bh);
  if (cover == m_minZoom) return;
  m_minZoom = cover;
  m_zoom = clampZoom(m_zoom);
  clampOrigin();
}

void cPanZoom::resetView() {
  recomputeMinZoom();
  m_zoom = clampZoom(m_initialZoom);
  const float sw = static_cast<float>(gfxRenderer::screenWidth());
  const float sh = static_cast<float>(gfxRenderer::screenHeight());
  m_origin = Engine::cVector2((backgroundWidth(m_world) - sw / m_zoom) * 0.5f,
                              (backgroundHeight(m_world) - sh / m_zoom) * 0.5f);
  clampOrigin();
}

void cPanZoom::apply() const {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return;
  renderer->setViewScale(m_zoom);
  renderer->setViewOffset(m_origin.x, m_origin.y);
  renderer->applyViewTransform();
}

Engine::cVector2& cPanZoom::worldToScreen(Engine::cVector2& p) const {
  p.x = (p.x - m_origin.x) * m_zoom;
  p.y = (p.y - m_origin.y) * m_zoom;
  return p;
}

Engine::cVector2& cPanZoom::screenToWorld(Engine::cVector2& p) const {
  const float inverse = 1.0f / m_zoom;
  p.x = p.x * inverse + m_origin.x;
  p.y = p.y * inverse + m_origin.y;
  return p;
}

void cPanZoom::setZoomCentered(float zoom) {
  // Written this way round, the test also turns away NaN.
  if (!(zoom > 0.0f)) return;
  m_zoom = zoom;
  m_origin = Engine::cVector2(
      (backgroundWidth(m_world) - static_cast<float>(gfxRenderer::screenWidth()) / zoom) * 0.5f,
      (backgroundHeight(m_world) - static_cast<float>(gfxRenderer::screenHeight()) / zoom) * 0.5f);
}

void cPanZoom::clampOrigin() {
  const float sw = static_cast<float>(gfxRenderer::screenWidth());
  const float sh = static_cast<float>(gfxRenderer::screenHeight());
  // Depends on the final m_zoom: 800 pixels at zoom 2 show 400 units, so a background 1600 wide
  // allows x from 0 to 1200.
  m_origin.x = std::min(std::max(m_origin.x, 0.0f), backgroundWidth(m_world) - sw / m_zoom);
  m_origin.y = std::min(std::max(m_origin.y, 0.0f), backgroundHeight(m_world) - sh / m_zoom);
}
