#include "Gfx/sprite/gfxAnimation.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cTexture.h"
#include "Engine/iXML.h"

gfxAnimation::gfxAnimation(Engine::iXML* node, const char* childName) : gfxSprite(node, nullptr) {
  Engine::iXML* child = nullptr;
  if (node && childName && node->getChild(childName, child) && child) {
    gfxAnimation::load(child);
  } else {
    Engine::debugPrint("Can't load '%s' animation", childName ? childName : "");
  }
}

gfxAnimation::~gfxAnimation() {
  holdCurrentTexture();
  // The sprite part points at one of the held textures without owning it.
  m_texture = nullptr;
  m_quad.texture = nullptr;
  for (Engine::cTexture* texture : m_heldTextures) {
    if (texture && texture->getRefCount() > 0 && texture->release()) delete texture;
  }
}

void gfxAnimation::holdCurrentTexture() {
  if (!m_texture) return;
  bool held = false;
  for (Engine::cTexture* t : m_heldTextures) held = held || t == m_texture;
  // A texture shown from a frame record is held already; a new one was just
  // taken from the resource manager by the sprite loader.
  if (!held) m_heldTextures.push_back(m_texture);
  m_texture = nullptr;
}

void gfxAnimation::load(Engine::iXML* node) {
  if (!node) return;
  m_clock.frameTime = gfxAnimationTiming::readFrameTime(node);
  std::uint32_t mode = 0;
  Engine::parseUIntW(mode, node->getAttribute("mode"));
  setMode(mode);
  Engine::parseVector2W(m_animPosition, node->getAttribute("position"));
  Engine::parsePointW(m_hotspotOffset, node->getAttribute("hotspot"));

  holdCurrentTexture();
  m_frames.clear();
  const int count = node->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!node->getChildAt(i, child, nullptr) || !child) continue;
    gfxSprite::load(child);
    gfxSpriteFrame frame;
    frame.texture = m_texture;
    frame.quad = m_quad;
    frame.textureRect = m_textureRect;
    frame.position = m_position;
    frame.hotspot = m_hotspot;
    m_frames.push_back(frame);
    if (m_texture) {
      m_heldTextures.push_back(m_texture);
      m_texture = nullptr;
    }
  }
  m_clock.frameCount = static_cast<std::int32_t>(m_frames.size());
  if (m_frames.empty()) {
    Engine::debugPrint("(WW) gfxAnimation: the element has no frames");
    return;
  }
  setFrame(0);
}

void gfxAnimation::update(float elapsed) {
  m_clock.advance(elapsed, [this](std::int32_t f) { setFrame(f); });
}

void gfxAnimation::setMode(std::uint32_t mode) { m_clock.setMode(mode); }

void gfxAnimation::setFrame(std::int32_t frame) {
  if (m_frames.empty()) return;
  std::uint32_t f = static_cast<std::uint32_t>(frame);
  const std::uint32_t last = static_cast<std::uint32_t>(m_frames.size() - 1);
  if (f > last) f = last;
  m_clock.frame = static_cast<std::int32_t>(f);
  const gfxSpriteFrame& fr = m_frames[f];
  m_texture = fr.texture;
  m_quad = fr.quad;
  m_textureRect = fr.textureRect;
  m_position = fr.position;
  m_hotspot = fr.hotspot;
  m_hotspot.x += m_hotspotOffset.x;
  m_hotspot.y += m_hotspotOffset.y;
  m_position = m_animPosition;
  m_quad.useFilter = m_framesFilter;
}
