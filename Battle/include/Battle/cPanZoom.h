// cPanZoom: the battle camera. A zoom (screen pixels per world unit) and a
// view origin (the world point at the screen's top-left corner), kept so that
// the background picture covers the screen: the zoom never drops below the
// cover value, and the origin stays inside the picture. The view only changes
// through resetView and setZoomCentered; update does nothing.
//
// The zoom is always above 0: a missing background or a zoom-in factor of 0
// or less keeps the minimum zoom at 1.0 and leaves the zoom where it was.
#pragma once

#include "Engine/cVector2.h"
#include "Progress/iZoomView.h"

class cWorld;

class cPanZoom : public iZoomView {
 public:
  // The world must outlive the camera. The camera made last is the current
  // one (getInstance) until it is deleted.
  cPanZoom(const cWorld* world, float zoomInFactor, float initialZoom);
  ~cPanZoom() override;
  cPanZoom(const cPanZoom&) = delete;
  cPanZoom& operator=(const cPanZoom&) = delete;

  void resetView();
  // Hands zoom and origin to the renderer and applies its view transform.
  void apply() const;
  Engine::cVector2& worldToScreen(Engine::cVector2& p) const;
  Engine::cVector2& screenToWorld(Engine::cVector2& p) const;
  // Zooms about the background's centre, without clamping; a zoom of 0 or
  // less is ignored.
  void setZoomCentered(float zoom);
  void clampOrigin();
  void recomputeMinZoom();
  void update(float) {}

  float getZoom() const { return m_zoom; }
  float getZoomFactor() const override { return m_zoom; }
  float getMinZoom() const { return m_minZoom; }
  float getMaxZoom() const { return m_maxZoom; }
  const Engine::cVector2& getOrigin() const { return m_origin; }

  // The current camera: in the game the running battle's (the battle makes
  // it when it loads and deletes it when it unloads), null while no battle
  // runs. Tools that lay over a battle (the level editor) reach the camera
  // through it.
  static cPanZoom* getInstance() { return s_instance; }

 private:
  static inline cPanZoom* s_instance = nullptr;

  float clampZoom(float zoom) const;

  float m_zoom = 1.0f;
  float m_initialZoom = 1.0f;
  Engine::cVector2 m_origin;
  const cWorld* m_world = nullptr;
  float m_minZoom = 1.0f;
  float m_maxZoom = 1.0f;
};
