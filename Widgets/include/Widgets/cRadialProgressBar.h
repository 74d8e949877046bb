// cRadialProgressBar: a fraction shown as a sector of a textured disc, like a
// clock hand sweeping from a start direction (offer buttons show the time
// left this way). It is drawn as one triangle fan straight to the device,
// after the 2D batch has been flushed.
//
// The fan is rebuilt on load, on setProgress and on origin or position
// changes; an anchor change alone takes effect at the next rebuild. Until the
// first setProgress the shown fraction is 0, so nothing is drawn.
//
// The bar holds one reference on its texture; the resource manager must
// outlive it.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cTexture.h"
#include "Engine/cVector2.h"
#include "Gfx/render/gfxVertex.h"
#include "Gui/widgets/guiObject.h"

namespace Engine {
class iXML;
}

class cRadialProgressBar : public guiObject {
 public:
  // More rim segments than this per full turn add nothing visible and only
  // cost vertices; larger "corners" values are cut to it.
  static constexpr std::uint32_t kMaxCorners = 1024;

  // Loads from node (may be null: the defaults, nothing drawn).
  cRadialProgressBar(std::int32_t id, Engine::iXML* node);
  ~cRadialProgressBar() override;

  void draw() override;
  void setOrigin(const Engine::cVector2& origin) override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override;
  std::int32_t getAnchor() override { return m_anchor; }
  void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
  bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
  void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
  void refreshResources() override {}

  // value 0..1 (clamped after the "increase" rule: without it the bar shows
  // 1 - value, so an offer that runs out shows a shrinking disc).
  void setProgress(float value);

  // Read access for owners and tests.
  float getProgress() const { return m_progress; }
  std::uint32_t getCorners() const { return m_corners; }
  const std::vector<gfxVertex>& getVertices() const { return m_vertices; }

 private:
  void load(Engine::iXML* node);
  void rebuildGeometry();
  void addRimVertex(const Engine::cVector2& centre, float angle, float radius);

  std::int32_t m_anchor = 0;
  bool m_anchorRelativeParent = false;
  float m_progress = 0.0f;
  // Radians; 0 points straight up, angles grow clockwise on the screen.
  float m_angleOffset = 0.0f;
  bool m_clockwise = false;
  bool m_increase = false;
  Engine::cVector2 m_position;
  std::uint32_t m_color = 0xFF00FF00u;
  // x, y, width, height of the texture region (after substitution).
  cRect m_rect;
  std::uint32_t m_corners = 8;
  // Right minus left of the rectangle as the layout wrote it: the diameter.
  float m_rectWidth = 0.0f;
  Engine::cResourceHandle<Engine::cTexture> m_texture;
  std::vector<gfxVertex> m_vertices;
};
