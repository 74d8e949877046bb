// The fan: a centre vertex, then rim vertices from the start angle to the end
// angle in steps of one "corner" (2 pi / corners), the last one exactly on the
// end angle. Texture coordinates are those of the unit disc inscribed in the
// texture region.
//
// The step is guarded twice: "corners" 0 means a single triangle (start and
// end only), built without dividing, and a step too small to change the angle
// in float ends the rim at once, so the loop always finishes.
#include "Widgets/cRadialProgressBar.h"

#include <cmath>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/render/gfxRenderer.h"

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
// Sweeps up to this many radians count as empty.
constexpr double kEmptySweep = 0.001;
constexpr int kTriangleFan = 6;
}  // namespace

cRadialProgressBar::cRadialProgressBar(std::int32_t id, Engine::iXML* node) : guiObject(id) {
  load(node);
}

cRadialProgressBar::~cRadialProgressBar() = default;

void cRadialProgressBar::load(Engine::iXML* node) {
  if (node) {
    std::string name;
    Engine::parseStringW(name, node->getAttribute("texture"));
    if (!name.empty()) {
      std::string substituted = name;
      getTextureSubstitutions()->substituteTexture(substituted);
      // A texture that cannot be loaded says so once, naming its file; each
      // bar that shows it adds nothing.
      if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
        m_texture.adopt(resources->getTexture(substituted));
    }
    Engine::parseFloatW(m_depth, node->getAttribute("deep"));
    Engine::parseVector2W(m_position, node->getAttribute("position"));
    Engine::parseIntW(m_anchor, node->getAttribute("anchor"));
    Engine::parseBoolW(m_visible, node->getAttribute("visible"));
    Engine::parseBoolW(m_enabled, node->getAttribute("enable"));
    Engine::parseRectW(m_rect, node->getAttribute("rect"));
    m_rectWidth = m_rect.getWidth();
    if (!name.empty()) getTextureSubstitutions()->substituteRect(name, m_rect);
    Engine::parseFloatW(m_angleOffset, node->getAttribute("angle_offset"));
    Engine::parseBoolW(m_clockwise, node->getAttribute("clockwise"));
    Engine::parseBoolW(m_increase, node->getAttribute("increase"));
    Engine::parseUIntW(m_corners, node->getAttribute("corners"));
    if (m_corners > kMaxCorners) {
      Engine::debugPrint("(WW) cRadialProgressBar: %u corners, limited to %u", m_corners,
                         kMaxCorners);
      m_corners = kMaxCorners;
    }
    unsigned color = 0;
    const std::wstring& colorText = node->getAttribute("color");
    if (Engine::readHexColorValue(colorText, color)) {
      // RRGGBB keeps the bar opaque; AARRGGBB gives the alpha too.
      m_color = colorText.size() >= 7 ? color : (0xFF000000u | color);
    }
  }
  rebuildGeometry();
}

void cRadialProgressBar::setProgress(float value) {
  m_progress = m_increase ? value : 1.0f - value;
  if (m_progress > 1.0f) m_progress = 1.0f;
  if (m_progress < 0.0f) m_progress = 0.0f;
  rebuildGeometry();
}

void cRadialProgressBar::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  rebuildGeometry();
}

void cRadialProgressBar::setPosition(const Engine::cVector2& position) {
  m_position = position;
  rebuildGeometry();
}

void cRadialProgressBar::addRimVertex(const Engine::cVector2& centre, float angle, float radius) {
  const float c = std::cos(angle - kHalfPi);
  const float s = std::sin(angle - kHalfPi);
  gfxVertex v;
  v.x = centre.x + c * radius;
  v.y = centre.y + s * radius;
  v.color = m_color;
  v.u = (c + 1.0f) * 0.5f;
  v.v = (s + 1.0f) * 0.5f;
  m_vertices.push_back(v);
}

void cRadialProgressBar::rebuildGeometry() {
  m_vertices.clear();
  const float radius = m_rectWidth * 0.5f;
  const float sweep = m_progress * kTwoPi;
  float start = m_angleOffset;
  float end = m_angleOffset;
  if (m_clockwise)
    end = start + sweep;
  else
    start = end - sweep;

  Engine::cVector2 centre = m_position;
  if (m_anchor != 0 && !m_anchorRelativeParent)
    resolveScreenAnchor(&m_anchor, &centre.x, &centre.y);
  centre += m_origin;

  gfxVertex middle;
  middle.x = centre.x;
  middle.y = centre.y;
  middle.color = m_color;
  middle.u = 0.5f;
  middle.v = 0.5f;
  m_vertices.push_back(middle);

  float a = start;
  addRimVertex(centre, a, radius);
  const double limit = double(end) - kEmptySweep;
  if (m_corners == 0) {
    // One triangle from the start to the end direction.
    if (limit > double(a)) addRimVertex(centre, end, radius);
  } else {
    const float step = kTwoPi / float(m_corners);
    while (limit > double(a)) {
      float next = a + step;
      // A step lost to float rounding would never reach the end.
      if (next > end || next <= a) next = end;
      a = next;
      addRimVertex(centre, a, radius);
    }
  }

  Engine::cTexture* texture = m_texture.get();
  if (!texture) return;
  const float w = float(texture->getTextureWidth());
  const float h = float(texture->getTextureHeight());
  // A texture with no size yet (not loaded) has no region to map into.
  if (w <= 0.0f || h <= 0.0f) return;
  for (gfxVertex& v : m_vertices) {
    v.u = v.u * (m_rect.right / w) + m_rect.left / w;
    v.v = v.v * (m_rect.bottom / h) + m_rect.top / h;
    v.color = m_color;
  }
}

void cRadialProgressBar::draw() {
  Engine::cTexture* texture = m_texture.get();
  if (!m_visible || m_vertices.size() < 3 || !texture || !texture->getTexture()) return;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return;
  renderer->flush();
  renderer->setTexture(texture->getTexture(), 0);
  renderer->setVertexFormat(kGfxVertexFormat);
  renderer->drawPrimitives(kTriangleFan, int(m_vertices.size()) - 2, sizeof(gfxVertex),
                           m_vertices.data(), nullptr);
}
