/*
 * Draws an image with an optional particle layer behind it and an optional caption on top. Image
 * and caption both take the banner's colour, so changing that one colour fades them together.
 */
#include "Battle/hud/cBanner.h"

#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Widgets/cBackground.h"

cBanner::cBanner(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiImage(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child) && child) load(child);
}

cBanner::~cBanner() = default;

void cBanner::load(Engine::iXML* node) {
  Engine::iXML* child = nullptr;
  if (node->getChild("caption", child) && child) m_caption = std::make_unique<gfxFont>(child);
  if (node->getChild("particles", child) && child) {
    m_particles = std::make_unique<cBackground>();
    // Gets the banner's own node; the child found above only tells that there are particles to
    // load.
    m_particles->load(node, nullptr, false);
  }
  m_visible = false;
}

void cBanner::draw() {
  if (m_particles) m_particles->draw();
  if (m_sprite) m_sprite->setColor(m_color);
  guiImage::draw();
  if (!m_caption) return;
  Engine::cVector2 at = m_origin;
  if (m_sprite) {
    at = *m_sprite->getPosition() + m_origin;
    m_sprite->applyAnchor(at);
  }
  // The caption's position is an offset from the sprite, or from the origin when there is no
  // sprite.
  at = at + *m_caption->getPosition();
  m_caption->setColor(m_color);
  m_caption->drawAt(at);
}

void cBanner::restartParticles() {
  if (m_particles) m_particles->restart();
}
