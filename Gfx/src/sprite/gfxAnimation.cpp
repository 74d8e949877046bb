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
    Engine::debugPrint("(EE) Can't load '%s' animation", childName ? childName : "");
  }
}

// Every reference sits in exactly one handle (a frame, the sprite part or the
// held list), so the members give each back once.
gfxAnimation::~gfxAnimation() = default;

void gfxAnimation::returnShownTexture() {
  if (m_shownFrame < 0) return;
  gfxSpriteFrame& shown = m_frames[static_cast<std::size_t>(m_shownFrame)];
  m_shownFrame = -1;
  if (m_texture.get() == shown.quad.texture) {
    shown.texture = std::move(m_texture);
  } else {
    // The sprite part's texture was replaced from outside, and the frame's
    // reference went with it: the frame no longer shows a texture.
    shown.quad.texture = nullptr;
  }
}

void gfxAnimation::load(Engine::iXML* node) {
  if (!node) return;
  m_clock.frameTime = gfxAnimationTiming::readFrameTime(node);
  std::uint32_t mode = 0;
  Engine::parseUIntW(mode, node->getAttribute("mode"));
  setMode(mode);
  Engine::parseVector2W(m_animPosition, node->getAttribute("position"));
  Engine::parsePointW(m_hotspotOffset, node->getAttribute("hotspot"));

  // What the sprite part and the old frames hold stays held until the end.
  returnShownTexture();
  if (m_texture) m_heldTextures.push_back(std::move(m_texture));
  for (gfxSpriteFrame& old : m_frames)
    if (old.texture) m_heldTextures.push_back(std::move(old.texture));
  m_frames.clear();
  const int count = node->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!node->getChildAt(i, child, nullptr) || !child) continue;
    gfxSprite::load(child);
    gfxSpriteFrame frame;
    frame.texture = std::move(m_texture);
    frame.quad = m_quad;
    frame.textureRect = m_textureRect;
    frame.position = m_position;
    frame.hotspot = m_hotspot;
    m_frames.push_back(std::move(frame));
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
  returnShownTexture();
  gfxSpriteFrame& fr = m_frames[f];
  m_texture = std::move(fr.texture);
  m_shownFrame = static_cast<std::int32_t>(f);
  m_quad = fr.quad;
  m_textureRect = fr.textureRect;
  m_position = fr.position;
  m_hotspot = fr.hotspot;
  m_hotspot.x += m_hotspotOffset.x;
  m_hotspot.y += m_hotspotOffset.y;
  m_position = m_animPosition;
  m_quad.useFilter = m_framesFilter;
}
