/*
 * Places a named particle emitter in the GUI and can confine it to the shape of a mask sprite. The
 * constructor reads the settings, gets the emitter from the exploding manager and places it. Later
 * changes of origin or position go through updatePlacement, which moves emitter and mask together.
 * Without an emitter, draw and updatePlacement do nothing.
 */
#include "Gui/union/cParticleEffect.h"

#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/union/cStencilMask.h"

cParticleEffect::cParticleEffect(std::int32_t id, Engine::iXML* node,
                                 const Engine::cVector2* offset, bool force)
    : guiObject(id) {
  if (!node) return;
  std::string name;
  Engine::parseStringW(name, node->getAttribute("name"));
  // A node without a name leaves the object with its default settings and no emitter.
  if (name.empty()) return;
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  Engine::parseVector2W(m_position, node->getAttribute("position"));
  if (offset) {
    m_position.x += offset->x;
    m_position.y += offset->y;
  }
  Engine::parseIntW(m_anchor, node->getAttribute("anchor"));
  Engine::parseBoolW(m_visible, node->getAttribute("visible"));
  Engine::parseBoolW(m_enabled, node->getAttribute("enable"));

  if (cExplodingManager* manager = getExplodingManager()) {
    // Made at (0, 0) and moved by the placement's translation.
    const Engine::cVector2 zero(0.0f, 0.0f);
    m_emitter = manager->createExternalEmitter(name.c_str(), &zero, force);
  }
  Engine::iXML* mask = nullptr;
  if (node->getChild("mask", mask)) {
    m_mask = new gfxSprite(mask, nullptr);
    // The placement gives the mask its screen position as it stands.
    m_mask->setAnchor(0);
    m_mask->setAnchorRelativeParent(false);
    // The mask's own position is kept as an offset from the emit point. With an offset of (5, 0)
    // and an emit point of (100, 40), the mask is put at (105, 40).
    m_maskOffset = *m_mask->getPosition();
  }
  updatePlacement();
}

cParticleEffect::~cParticleEffect() {
  if (m_emitter) {
    // The emitter is taken off the manager's books before it is deleted below.
    if (cExplodingManager* manager = getExplodingManager())
      manager->removeExternalEmitter(m_emitter);
  }
  delete m_mask;
  delete m_emitter;
}

Engine::cVector2 cParticleEffect::getEmitPoint() {
  float x = m_position.x;
  float y = m_position.y;
  // Only a screen anchor is resolved here; a position relative to the parent is used as it is,
  // plus the origin. The anchor is copied because the call takes its address.
  if (!m_anchorRelativeParent) {
    int anchor = m_anchor;
    resolveScreenAnchor(&anchor, &x, &y);
  }
  return Engine::cVector2(x + m_origin.x, y + m_origin.y);
}

void cParticleEffect::updatePlacement() {
  if (!m_emitter) return;
  m_placedAt = getEmitPoint();
  m_emitter->setTranslation(m_placedAt);
  if (m_mask)
    m_mask->setPosition(
        Engine::cVector2(m_placedAt.x + m_maskOffset.x, m_placedAt.y + m_maskOffset.y));
}

void cParticleEffect::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  updatePlacement();
}

void cParticleEffect::setPosition(const Engine::cVector2& position) {
  m_position = position;
  updatePlacement();
}

// Only stores the value; getEmitPoint reads it at the next placement.
void cParticleEffect::setAnchor(std::int32_t anchor) { m_anchor = anchor; }

void cParticleEffect::setAnchorRelativeParent(bool relative) { m_anchorRelativeParent = relative; }

void cParticleEffect::refreshResources() {}

void cParticleEffect::draw() {
  if (!m_visible || !m_emitter) return;
  // Screen anchors follow a new window size in the frame that brings it.
  if (gfxRenderer::screenSizeChanged()) updatePlacement();
  if (!m_mask) {
    m_emitter->draw(-1);
    return;
  }
  cExplodingManager* manager = getExplodingManager();
  // Particles of earlier effects are drawn under the states before the mask.
  if (manager) manager->flushParticles();
  // The order matters: clear the old stencil, write the mask's shape, then draw the particles
  // against it.
  cStencilMask stencil;
  stencil.clear();
  stencil.beginMaskWrite();
  m_mask->draw();  // rasterised by the flush that opens the next step
  stencil.endMaskWrite();
  stencil.beginMaskedDraw();
  m_emitter->draw(-1);
  // The particles must be flushed while the masked state is still set, or they would be drawn
  // after it has ended.
  if (manager) manager->flushParticles();
  stencil.endMaskedDraw();
}
